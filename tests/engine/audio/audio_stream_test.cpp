#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

std::shared_ptr<AudioClip> Track(const char* name) {
    const char* dir = std::getenv("MA_CONTENT_DIR");
    std::string content = dir ? dir : std::string(MA_SOURCE_DIR) + "/content";
    return AudioClip::Load(content + "/audio/music/" + name + ".ogg");
}

// The mixer at the track's own rate and pitch 1 gives the stream's frames exactly (once the
// start's fade-in is over), so its output can be compared sample by sample.
TEST(AudioStreamTest, ALoopingTrackGoesFromItsLastFrameStraightToItsFirst) {
    auto clip = Track("menu");
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->Streamed());
    AudioPcm whole; // the reference: the same file decoded at once
    std::string error;
    auto stream = clip->OpenStream();
    ASSERT_NE(stream, nullptr);
    whole.channels = stream->Channels();
    whole.sampleRate = stream->SampleRate();
    whole.samples.resize(stream->Frames() * 2);
    ASSERT_EQ(size_t(stream->Read(whole.samples.data(), int(stream->Frames()), false)),
              stream->Frames());
    EXPECT_EQ(stream->Read(whole.samples.data(), 1, false), 0); // the end
    const size_t frames = whole.Frames();
    EXPECT_NEAR(double(frames) / whole.sampleRate, clip->Length(), 1e-3);

    Mixer m(whole.sampleRate);
    Mixer::Input input = Mixer::InputOf(*clip);
    ASSERT_NE(input.stream, nullptr);
    const AudioStream* playing = input.stream.get();
    ASSERT_TRUE(m.Start(1, std::move(input), 1, true));
    // Starting decodes one block, not the track.
    EXPECT_LE(playing->DecodedFrames(), size_t(2 * Mixer::STREAM_BLOCK_FRAMES));

    // Round the end twice, in device-sized blocks, keeping every output frame's left side.
    std::vector<float> left;
    std::vector<float> block(512 * 2);
    while (left.size() < 2 * frames + 1000) {
        m.Render(block.data(), 512);
        for (size_t i = 0; i < block.size(); i += 2) left.push_back(block[i]);
    }
    const size_t fadeIn = size_t(std::ceil(Mixer::FADE_SECONDS * whole.sampleRate)) + 1;
    size_t mismatches = 0;
    for (size_t i = fadeIn; i < left.size(); ++i)
        mismatches += left[i] != whole.samples[(i % frames) * 2];
    EXPECT_EQ(mismatches, 0u);
    // Decoding keeps pace with playing: never more than a block ahead.
    EXPECT_LE(playing->DecodedFrames(), left.size() + size_t(2 * Mixer::STREAM_BLOCK_FRAMES));
}

// The tracks were rendered as loops: the step from the last frame to the first is no larger
// than the music's own steps, so the boundary does not click.
TEST(AudioStreamTest, TheGamesTracksAreSeamless) {
    for (const char* name : {"fight", "menu"}) {
        auto clip = Track(name);
        ASSERT_NE(clip, nullptr) << name;
        auto stream = clip->OpenStream();
        ASSERT_NE(stream, nullptr) << name;
        const int span = 2048, ch = stream->Channels();
        std::vector<float> around(size_t(2 * span) * size_t(ch));
        stream->Seek(stream->Frames() - span);
        ASSERT_EQ(stream->Read(around.data(), 2 * span, true), 2 * span) << name;
        float largest = 0, seam = 0;
        for (int i = 1; i < 2 * span; ++i)
            for (int c = 0; c < ch; ++c) {
                float step =
                    std::abs(around[size_t(i * ch + c)] - around[size_t((i - 1) * ch + c)]);
                if (i == span)
                    seam = std::max(seam, step);
                else
                    largest = std::max(largest, step);
            }
        EXPECT_LE(seam, largest) << name;
        EXPECT_LT(stream->DecodedFrames(), stream->Frames() / 4) << name; // seeking decoded little
    }
}

TEST(AudioStreamTest, BytesThatAreNotOggVorbisAreRefused) {
    std::string error;
    auto bytes = std::make_shared<const std::vector<unsigned char>>(100, 7);
    EXPECT_EQ(AudioStream::Open(bytes, error), nullptr);
    EXPECT_FALSE(error.empty());
    OggInfo info;
    EXPECT_FALSE(ReadOggInfo(*bytes, info, error));
    EXPECT_EQ(AudioStream::Open(nullptr, error), nullptr);
}

} // namespace
} // namespace engine
