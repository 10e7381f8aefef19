/*
 * Renders short constant signals through the mixer and checks the output for clicks, levels, voice
 * limits and durations. A voice is started under an owner number, and later calls stop it or
 * change its gain by that number. Gain changes take effect gradually while rendering, so the tests
 * render several fade lengths before they read a settled level from the last sample.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

constexpr int RATE = 22050;
// Rounded up, so that this many frames cover the whole fade even when it ends within a frame.
const int FADE_FRAMES = int(std::ceil(Mixer::FADE_SECONDS * RATE));

// A constant signal: the worst case for clicks, since any jump in gain shows directly.
std::shared_ptr<const AudioPcm> Constant(float value, float seconds, int channels = 1) {
    auto pcm = std::make_shared<AudioPcm>();
    pcm->sampleRate = RATE;
    pcm->channels = channels;
    // The frame count is cut to a whole number before it is multiplied by the channels, so the
    // last frame is complete.
    pcm->samples.assign(size_t(seconds * RATE) * size_t(channels), value);
    return pcm;
}

std::vector<float> Render(Mixer& m, int frames) {
    std::vector<float> out(size_t(frames) * 2);
    m.Render(out.data(), frames);
    return out;
}

float LargestStep(const std::vector<float>& stereo) {
    float step = 0;
    // Samples are interleaved left and right, so a stride of two compares neighbouring frames of
    // the left side.
    for (size_t i = 2; i < stereo.size(); i += 2)
        step = std::max(step, std::abs(stereo[i] - stereo[i - 2]));
    return step;
}

TEST(MixerTest, StartAndStopRampInsteadOfJumping) {
    Mixer m(RATE);
    ASSERT_TRUE(m.Start(1, Constant(0.8f, 1), 1, false));
    auto start = Render(m, 2 * FADE_FRAMES);
    EXPECT_LT(start[0], 0.01f);
    EXPECT_FLOAT_EQ(start.back(), 0.8f);
    // A linear ramp to 0.8 rises by 0.8 / FADE_FRAMES per frame; the extra 1% allows for rounding.
    EXPECT_LT(LargestStep(start), 0.8f / FADE_FRAMES * 1.01f);

    m.StopOwner(1);
    auto stop = Render(m, 2 * FADE_FRAMES);
    EXPECT_EQ(stop.back(), 0.f);
    EXPECT_LT(LargestStep(stop), 0.8f / FADE_FRAMES * 1.01f);
    // Once its fade-out has been rendered, a stopped voice no longer counts as active.
    EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(MixerTest, VoicesSumUnderTheMasterVolume) {
    Mixer m(RATE);
    for (uint32_t owner = 1; owner <= 4; ++owner)
        ASSERT_TRUE(m.Start(owner, Constant(0.1f, 1), 1, false));
    m.SetOwnerGain(4, 0); // as a muted source
    auto full = Render(m, 4 * FADE_FRAMES);
    // Three voices of 0.1 remain audible. Halving the master volume below gives 0.15.
    EXPECT_NEAR(full.back(), 0.3f, 1e-5f);

    m.SetMasterVolume(0.5f);
    auto half = Render(m, 4 * FADE_FRAMES);
    EXPECT_NEAR(half.back(), 0.15f, 1e-5f);
}

TEST(MixerTest, ManyVoicesAtOnceThenTheTableIsFull) {
    Mixer m(RATE);
    for (int i = 0; i < Mixer::MAX_VOICES; ++i)
        ASSERT_TRUE(m.Start(uint32_t(i + 1), Constant(0.001f, 1), 1, false)) << i;
    // With every voice taken, a further start is refused and the playing ones are left alone.
    EXPECT_FALSE(m.Start(999, Constant(0.001f, 1), 1, false));
    EXPECT_EQ(m.ActiveVoices(), Mixer::MAX_VOICES);
    auto out = Render(m, 4 * FADE_FRAMES);
    EXPECT_NEAR(out.back(), 0.001f * Mixer::MAX_VOICES, 1e-5f);
}

// A clip of 0.1 s lasts 0.1 s / pitch at any device rate.
TEST(MixerTest, ClipEndsAfterItsLengthAtAnyDeviceRateAndPitch) {
    struct Case {
        int deviceRate;
        float pitch;
    };
    for (const Case& c : {Case{RATE, 1}, Case{2 * RATE, 1}, Case{2 * RATE, 2}, Case{RATE, 0.5f}}) {
        Mixer m(c.deviceRate);
        ASSERT_TRUE(m.Start(1, Constant(0.5f, 0.1f), 1, false, 0, c.pitch));
        // At 44100 Hz and pitch 2, 0.1 s is 2205 output frames. The voice must be alive 10 frames
        // before that and gone 10 frames after.
        const int frames = int(0.1f * float(c.deviceRate) / c.pitch);
        Render(m, frames - 10);
        EXPECT_EQ(m.ActiveVoices(), 1) << c.deviceRate << " " << c.pitch;
        Render(m, 20);
        EXPECT_EQ(m.ActiveVoices(), 0) << c.deviceRate << " " << c.pitch;
        m.Collect();
        EXPECT_TRUE(m.Start(2, Constant(0.5f, 0.1f), 1, false));
    }
}

TEST(MixerTest, LoopWrapsAndStereoKeepsItsSides) {
    Mixer m(RATE);
    auto pcm = std::make_shared<AudioPcm>();
    pcm->sampleRate = RATE;
    pcm->channels = 2;
    // 2205 frames make one pass, so the 22050 rendered below are exactly ten. Opposite signs would
    // expose swapped or blended sides.
    for (int i = 0; i < RATE / 10; ++i) pcm->samples.insert(pcm->samples.end(), {0.25f, -0.25f});
    ASSERT_TRUE(m.Start(1, pcm, 1, true));
    auto out = Render(m, RATE); // ten passes of the clip
    EXPECT_EQ(m.ActiveVoices(), 1);
    EXPECT_FLOAT_EQ(out[out.size() - 2], 0.25f);
    EXPECT_FLOAT_EQ(out.back(), -0.25f);
}

} // namespace
} // namespace engine
