/*
 * Drives audio sources on a virtual clock without an audio device, so playing is pure timekeeping
 * and the results are repeatable. The fixture builds a source with a half-second silent clip and
 * activates it; a test then starts playback, advances the world by frames or seconds and asks
 * whether the source still plays and where it is. The clip stays owned by the fixture while the
 * source is handed a plain pointer, which lets a test destroy the clip under the source.
 */
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace engine {
namespace {

// The length comes from the sample count alone: 0.5 s at 22050 Hz gives 11025 zero samples.
std::shared_ptr<AudioClip> SilentClip(const char* name, float seconds) {
    AudioPcm pcm;
    pcm.sampleRate = 22050;
    pcm.samples.assign(size_t(seconds * pcm.sampleRate), 0.f);
    return std::make_shared<AudioClip>(name, std::move(pcm));
}

class AudioSourceTest : public ::testing::Test {
protected:
    // Flag and clip are set before ActivateTree(), because a source that plays on awake must
    // already have both when it wakes.
    AudioSource* NewSource(bool playOnAwake = false) {
        GameObject* o = world.CreateObject("Sound", nullptr, nullptr, true);
        auto* s = o->AddComponent<AudioSource>();
        s->SetPlayOnAwake(playOnAwake);
        s->SetClip(halfSecond.get());
        world.ActivateTree(o);
        return s;
    }
    World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
    // This is the reference that keeps the clip alive; resetting it destroys the clip.
    std::shared_ptr<AudioClip> halfSecond = SilentClip("Half", 0.5f);
};

TEST_F(AudioSourceTest, OneShotPlaysForItsClipLengthThenStops) {
    AudioSource* s = NewSource();
    ASSERT_FALSE(world.GetService<AudioSystem>().HasDevice()); // the null backend
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    world.RunFrames(29); // 0.483 s
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 29 / 60.f, 1e-4f);
    world.RunFrames(2); // 0.517 s
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.f);
}

TEST_F(AudioSourceTest, TimingIgnoresTheTimeScale) {
    AudioSource* s = NewSource();
    // Game time stands still from here, yet the 0.6 s of unscaled time must still carry the
    // half-second clip past its end. The scale is put back before the check.
    Time::SetTimeScale(0);
    s->Play();
    world.RunSeconds(0.6);
    Time::SetTimeScale(1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
    AudioSource* s = NewSource();
    s->SetLoop(true);
    s->Play();
    world.RunSeconds(1.25);
    EXPECT_TRUE(s->IsPlaying());
    // 1.25 s is two full passes of 0.5 s and 0.25 s of the third. The tolerance is a little over
    // one frame of 1/60 s.
    EXPECT_NEAR(s->Time(), 0.25f, 0.02f);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, MutedSourceKeepsPlayingSilently) {
    AudioSource* s = NewSource();
    s->SetMute(true);
    s->Play();
    world.RunSeconds(0.25);
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndStopWithIt) {
    AudioSource* s = NewSource();
    auto longer = SilentClip("Long", 1.f);
    s->Play();
    s->PlayOneShot(longer.get());
    // 0.75 s lies between the end of the clip at 0.5 s and the end of the one-shot at 1 s.
    world.RunSeconds(0.75);
    EXPECT_TRUE(s->IsPlaying()); // the clip ended, the one-shot has not
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    AudioSource* s = NewSource(true);
    EXPECT_TRUE(s->IsPlaying());
    s->SetEnabled(false);
    EXPECT_FALSE(s->IsPlaying());
    s->Play(); // disabled: ignored
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, NothingToPlayWithoutAClip) {
    AudioSource* s = NewSource();
    s->SetClip(nullptr);
    s->Play();
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, DestroyedClipReadsAsAbsent) {
    AudioSource* s = NewSource();
    // The source must notice that the clip is gone and report null instead of a dangling pointer.
    halfSecond.reset();
    EXPECT_EQ(s->Clip(), nullptr);
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, ContentFieldsReadByName) {
    GameObject* o = world.CreateObject("Music", nullptr, nullptr, true);
    auto* s = o->AddComponent<AudioSource>();
    reflect::ReadContext ctx("scenes/Test.json");
    auto json = reflect::Json::parse(R"({"clip": "audio/music/menu.ogg", "volume": 0.4,
                                         "loop": true, "mute": true, "playOnAwake": true,
                                         "pitch": 1.5})");
    // The fields are read before the object is activated, so playOnAwake, clip and mute are in
    // place when it wakes.
    ASSERT_TRUE(reflect::ReadFields(reflect::Registry::Get<AudioSource>(), s, json, ctx))
        << ctx.Error();
    world.ActivateTree(o);
    ASSERT_NE(s->Clip(), nullptr);
    EXPECT_EQ(s->Clip()->Name(), "menu");
    EXPECT_FLOAT_EQ(s->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(s->Pitch(), 1.5f);
    EXPECT_TRUE(s->Loop());
    EXPECT_TRUE(s->Mute());
    EXPECT_TRUE(s->IsPlaying()); // on awake, muted
    world.RunSeconds(10);
    EXPECT_TRUE(s->IsPlaying());
    // Without a device nothing is decoded, not even what plays.
    EXPECT_FALSE(s->Clip()->IsDecoded());
}

// At pitch 2 the clip plays twice as fast: it ends after half its length, and Time() counts
// in the clip's own seconds.
TEST_F(AudioSourceTest, PitchScalesThePlayingTime) {
    AudioSource* s = NewSource();
    s->SetPitch(2);
    s->Play();
    world.RunFrames(12); // 0.2 s
    EXPECT_TRUE(s->IsPlaying());
    // Twelve frames at pitch 2 cover 0.4 s of the clip. Four more bring it to 0.533 s, past its
    // 0.5 s end.
    EXPECT_NEAR(s->Time(), 0.4f, 1e-4f);
    world.RunFrames(4); // 0.267 s
    EXPECT_FALSE(s->IsPlaying());
    // A pitch above the range is clamped to the maximum, not refused.
    s->SetPitch(100);
    EXPECT_FLOAT_EQ(s->Pitch(), AudioSource::MAX_PITCH);
}

} // namespace
} // namespace engine
