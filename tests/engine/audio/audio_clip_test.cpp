/*
 * Checks that loading a clip, from the game's content, from hand-written bytes or through the
 * asset cache, gives the right facts about it and leaves decoding for later. Load() gives a clip
 * that knows its length and channels, and the first Pcm() call on a short clip decodes it, so the
 * tests query before they ask for samples. Failed loads are judged by the null result and by the
 * log lines captured around the call.
 */
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

// MA_CONTENT_DIR wins when it is set; otherwise the content folder of the source tree is used, so
// the tests do not depend on the working directory.
std::string ContentDir() {
    const char* dir = std::getenv("MA_CONTENT_DIR");
    return dir ? dir : std::string(MA_SOURCE_DIR) + "/content";
}

// Loading reads the headers only: the length is known, nothing is decoded. Effects are short
// mono clips decoded whole on first use; the music tracks are long stereo clips that stream.
TEST(AudioClipTest, TheGamesSoundsLoadWithoutDecoding) {
    struct Case {
        const char* file;
        float minSeconds, maxSeconds;
        int channels;
        bool streamed;
    };
    for (const Case& c :
         {Case{"sfx/click_1", 0.02f, 0.2f, 1, false}, Case{"sfx/hit_1", 0.05f, 0.5f, 1, false},
          Case{"sfx/merge_2", 0.1f, 1.f, 1, false}, Case{"music/win", 1.f, 4.f, 2, false},
          Case{"music/menu", 30.f, 120.f, 2, true}, Case{"music/fight", 60.f, 180.f, 2, true}}) {
        auto clip = AudioClip::Load(ContentDir() + "/audio/" + c.file + ".ogg");
        ASSERT_NE(clip, nullptr) << c.file;
        EXPECT_FALSE(clip->IsDecoded()) << c.file;
        EXPECT_EQ(clip->Channels(), c.channels) << c.file;
        EXPECT_GE(clip->Length(), c.minSeconds) << c.file;
        EXPECT_LE(clip->Length(), c.maxSeconds) << c.file;
        EXPECT_EQ(clip->Streamed(), c.streamed) << c.file;
        if (c.streamed) {
            EXPECT_EQ(clip->Pcm(), nullptr) << c.file; // never decoded whole
            // A streamed clip has no PCM to look into, so the checks below, which dereference it,
            // must be skipped.
            continue;
        }
        // This call does the decoding: IsDecoded() was false above and must be true after it.
        const auto& pcm = clip->Pcm();
        ASSERT_NE(pcm, nullptr) << c.file;
        EXPECT_TRUE(clip->IsDecoded()) << c.file;
        EXPECT_NEAR(double(pcm->Frames()) / pcm->sampleRate, clip->Length(), 1e-3) << c.file;
    }
}

// A 16-bit PCM file written by hand: the loader must give the same samples as floats.
TEST(AudioClipTest, WavSamplesBecomeFloats) {
    auto path = std::filesystem::temp_directory_path() / "ma_audio_clip_test.wav";
    const int16_t samples[] = {0, 16384, -16384, 32767};
    const uint32_t rate = 8000, bytes = sizeof(samples);
    auto u32 = [](std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    {
        // The inner block closes the stream, so the bytes are on disk before Load() opens the
        // file.
        std::ofstream f(path, std::ios::binary);
        f.write("RIFF", 4);
        // The RIFF size counts what follows it: 4 for "WAVE", 24 for the fmt chunk, 8 for the data
        // header and 8 sample bytes, 44 here.
        u32(f, 36 + bytes);
        f.write("WAVEfmt ", 8);
        u32(f, 16);
        u16(f, 1); // PCM
        u16(f, 1); // mono
        u32(f, rate);
        // Bytes per second: 8000 frames of one 2-byte sample give 16000.
        u32(f, rate * 2);
        u16(f, 2);
        u16(f, 16);
        f.write("data", 4);
        u32(f, bytes);
        f.write(reinterpret_cast<const char*>(samples), bytes);
    }
    auto clip = AudioClip::Load(path.string());
    // Removed ahead of the assertions, so a failed one leaves no file behind. Pcm() is called
    // later, so the clip must not need the file by then.
    std::filesystem::remove(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "ma_audio_clip_test");
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_FLOAT_EQ(clip->Length(), 4.f / 8000);
    const auto& s = clip->Pcm()->samples;
    ASSERT_EQ(s.size(), 4u);
    EXPECT_FLOAT_EQ(s[0], 0.f);
    EXPECT_FLOAT_EQ(s[1], 0.5f);
    EXPECT_FLOAT_EQ(s[2], -0.5f);
    // 32767 / 32768 is about 0.99997, just short of 1, hence the tolerance.
    EXPECT_NEAR(s[3], 1.f, 1e-4f);
}

TEST(AudioClipTest, UnreadableFilesGiveOneErrorNamingThem) {
    auto path = std::filesystem::temp_directory_path() / "ma_not_audio.ogg";
    std::ofstream(path) << "not audio";
    struct Case {
        std::string path;
    };
    for (const Case& c : {Case{path.string()}, Case{"/nonexistent/x.wav"}, Case{"/tmp/x.mp3"}}) {
        // A fresh capture for each path keeps the count of one error per file.
        LogCapture log;
        EXPECT_EQ(AudioClip::Load(c.path), nullptr) << c.path;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.path;
        EXPECT_TRUE(log.Contains(c.path)) << c.path;
    }
    std::filesystem::remove(path);
}

TEST(AudioClipTest, ContentClipsLoadThroughTheAssetCacheOnce) {
    World world;
    AudioClip* hit = Assets::Load<AudioClip>("audio/sfx/hit_1.ogg");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Path(), "audio/sfx/hit_1.ogg");
    EXPECT_EQ(hit->Name(), "hit_1");
    EXPECT_EQ(Assets::Load<AudioClip>("audio/sfx/hit_1.ogg"), hit);

    LogCapture log;
    EXPECT_EQ(Assets::Load<AudioClip>("audio/missing.wav"), nullptr);
    EXPECT_TRUE(log.Contains("audio/missing.wav"));
}

} // namespace
} // namespace engine
