/*
 * Plays sounds through the static SoundPlayer calls and checks what comes of them: the sound
 * objects in the world, the stored preferences and the completion callbacks. Start() loads a scene
 * whose SoundSystem reads the library of test names, and from then on the player's calls reach
 * that system. A test then plays a name and inspects the source that Latest() returns, or counts
 * live objects with Sources(). The tests of the fresh switches, of calls without a system and of
 * the background music leave Start() out. Player and config state is static, so it is reset for
 * each test.
 */
#include "game/audio/background_music.h"
#include "game/audio/sound_player.h"
#include "game/audio/sound_system.h"
#include "game/base/object_config.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace game {
namespace {

// A sound library of test names over the game's clips: "Two" has two containers of one clip
// each, "Pair" one container of two clips, "One" a single clip, "Gaps" only unassigned clips;
// "Takes" asks for no repeats and a random pitch of its own, "Solo" for no repeats of one clip.
const char* LIBRARY = R"({"$type": "SoundConfig", "_sounds": [
  {"Key": "Two", "Volume": 0.25, "Clips": ["audio/sfx/click_1.ogg"]},
  {"Key": "Two", "Volume": 0.75, "Clips": ["audio/sfx/hit_1.ogg"]},
  {"Key": "Pair", "Volume": 1, "Clips": ["audio/sfx/click_1.ogg", "audio/sfx/hit_1.ogg"]},
  {"Key": "One", "Clips": ["audio/music/win.ogg"]},
  {"Key": "Gaps", "Clips": [null, null]},
  {"Key": "Takes", "NoRepeat": true, "PitchVariation": 0.1,
   "Clips": ["audio/sfx/hit_1.ogg", "audio/sfx/hit_2.ogg", "audio/sfx/hit_3.ogg"]},
  {"Key": "Solo", "NoRepeat": true, "Clips": ["audio/sfx/hit_1.ogg"]},
  {"Key": "Merge", "Clips": ["audio/sfx/merge_1.ogg"]}]})";

// The constructor body runs when the world already exists, and the destructor body runs before the
// world is destroyed. The player is therefore reset while the sound objects are still there.
class SoundSystemTest : public ::testing::Test {
protected:
    // The process id in both file names keeps test processes that run side by side from
    // overwriting or deleting each other's files.
    SoundSystemTest() {
        SoundPlayer::ResetForTests();
        ObjectConfigBase::ResetForTests();
        // A fixed seed makes the choice among containers and clips the same on each run, so the
        // tests that collect results over many plays cannot fail by chance.
        engine::Random::SetSeed(7);
        auto dir = std::filesystem::temp_directory_path();
        _library = dir / ("ma_sounds_" + std::to_string(::getpid()) + ".json");
        _scene = dir / ("ma_sound_scene_" + std::to_string(::getpid()) + ".json");
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before Start() has the scene read it.
        std::ofstream(_library) << LIBRARY;
        std::ofstream(_scene)
            << R"({"objects": [{"name": "Sound", "components": [{"$type": "SoundSystem",
            "_soundTemplate": {"asset": "templates/audio/SoundFx.json"}, "_library": {"asset": ")"
            << _library.string() << R"("}}]}]})";
    }
    ~SoundSystemTest() override {
        std::filesystem::remove(_library);
        std::filesystem::remove(_scene);
        SoundPlayer::ResetForTests();
    }
    // Must run before a test expects any sound. The system has to report IsInit() as soon as the
    // load returns, since no frame is run in between.
    SoundSystem& Start() {
        EXPECT_TRUE(engine::SceneManager::Get().LoadSceneFile(_scene.string(), "Sounds"));
        auto* system = world.FindObjectOfType<SoundSystem>();
        EXPECT_TRUE(system && system->IsInit());
        return *system;
    }
    // Counts a sound as gone from the moment its destruction is requested, not from its actual
    // removal.
    std::vector<engine::AudioSource*> Sources() const {
        std::vector<engine::AudioSource*> sources;
        for (SoundFx* fx : world.FindObjectsOfType<SoundFx>())
            if (!fx->gameObject().IsDestroyRequested()) sources.push_back(fx->GetAudioSource());
        return sources;
    }
    // Takes the last source in the list for the newest one, so the tests rely on the world listing
    // objects in the order of their creation. Gives null when nothing plays.
    engine::AudioSource* Latest() const { return Sources().empty() ? nullptr : Sources().back(); }

    // Declared before the world and so destroyed after it: whatever the world's objects do to the
    // preferences during teardown still happens within this scope.
    engine::ScopedPrefs prefs;
    engine::World world;

private:
    std::filesystem::path _library, _scene;
};

TEST_F(SoundSystemTest, FreshStoreHasBothSwitchesOn) {
    EXPECT_TRUE(SoundPlayer::SoundEnabled());
    EXPECT_TRUE(SoundPlayer::MusicEnabled());
    SoundPlayer::SetSoundEnabled(false);
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(engine::Prefs::GetInt("Sound_Enabled", -1), 0);
    EXPECT_FALSE(SoundPlayer::SoundEnabled());
}

// The set must hold exactly the two container volumes, so a blend of them or a default would fail.
// Both 0.25 and 0.75 are exact as floats, which is why they can be compared without a tolerance.
TEST_F(SoundSystemTest, ANameWithTwoContainersDrawsFromBothAtTheirVolumes) {
    Start();
    std::set<float> volumes;
    for (int i = 0; i < 40; ++i) {
        SoundPlayer::PlaySoundFx("Two");
        volumes.insert(Latest()->Volume());
        EXPECT_TRUE(Latest()->IsPlaying());
        EXPECT_FALSE(Latest()->Loop());
    }
    EXPECT_EQ(volumes, (std::set<float>{0.25f, 0.75f}));
}

// Pins the removal to a short window: the object is still there 0.05 s after the end of the clip
// and gone by about 0.15 s after it.
TEST_F(SoundSystemTest, OneShotObjectGoesAwayShortlyAfterItsClip) {
    Start();
    SoundPlayer::PlaySoundFx("One");
    float length = Latest()->Clip()->Length();
    world.RunSeconds(length + 0.05);
    EXPECT_EQ(Sources().size(), 1u);
    world.RunSeconds(0.1);
    EXPECT_TRUE(Sources().empty());
}

// Covers a name with no entry, an empty one, one of spaces only and an entry whose clips are all
// null, each through four ways of playing. None may leave an object behind, not even one without a
// clip.
TEST_F(SoundSystemTest, UnknownBlankAndUnassignedNamesAreSilent) {
    Start();
    for (const char* name : {"Nobody", "", "  ", "Gaps"}) {
        SoundPlayer::PlaySoundFx(name);
        SoundPlayer::PlayNotRepeatSoundFx(name);
        SoundPlayer::PlayNotPlaying(name);
        SoundPlayer::PlayLoopFX(name);
    }
    EXPECT_TRUE(Sources().empty());
}

// With two clips, never repeating means strict alternation. The last choice is kept in the
// preferences under "OldSoundName_" plus the sound's name, and the value is the clip's name.
TEST_F(SoundSystemTest, NotRepeatAlternatesTheClipsAndRemembersTheLast) {
    Start();
    std::vector<std::string> played;
    for (int i = 0; i < 4; ++i) {
        SoundPlayer::PlayNotRepeatSoundFx("Pair");
        played.push_back(Latest()->Clip()->Name());
    }
    for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]);
    EXPECT_EQ(engine::Prefs::GetString("OldSoundName_Pair"), played.back());
}

// With a single clip there is nothing to alternate with: the second call must still play, giving
// two objects, and no key may be written.
TEST_F(SoundSystemTest, NotRepeatWithOneClipPlaysPlainlyAndRemembersNothing) {
    Start();
    SoundPlayer::PlayNotRepeatSoundFx("One");
    SoundPlayer::PlayNotRepeatSoundFx("One");
    EXPECT_EQ(Sources().size(), 2u);
    EXPECT_FALSE(engine::Prefs::HasKey("OldSoundName_One"));
}

TEST_F(SoundSystemTest, NotRepeatRemembersEvenWhileSoundIsOff) {
    Start();
    SoundPlayer::SetSoundEnabled(false);
    SoundPlayer::PlayNotRepeatSoundFx("Pair");
    EXPECT_TRUE(Sources().empty());
    // An absent key would read back as "_", so any other value shows that a clip was chosen and
    // stored although no object was made.
    EXPECT_NE(engine::Prefs::GetString("OldSoundName_Pair", "_"), "_");
}

// A container's own modes apply to plain one-shots: never the same take twice in a row, every
// take in turn, a pitch within the variation that differs from play to play, and the object
// kept for the clip's length at that pitch.
TEST_F(SoundSystemTest, AContainersNoRepeatAndPitchVarietyApplyToOneShots) {
    Start();
    std::vector<std::string> played;
    std::set<float> pitches;
    for (int i = 0; i < 30; ++i) {
        SoundPlayer::PlaySoundFx("Takes");
        engine::AudioSource* source = Latest();
        ASSERT_NE(source, nullptr);
        played.push_back(source->Clip()->Name());
        pitches.insert(source->Pitch());
        EXPECT_GE(source->Pitch(), 0.9f);
        EXPECT_LE(source->Pitch(), 1.1f);
    }
    for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << i;
    // Switching between just two takes would pass the check above, so this one asks for all three.
    EXPECT_EQ(std::set<std::string>(played.begin(), played.end()).size(), 3u);
    // Leaves room for some equal pitches among the 30 plays, but fails if the pitch is fixed or
    // moves between a few steps.
    EXPECT_GT(pitches.size(), 20u);
    EXPECT_EQ(engine::Prefs::GetString("OldSoundName_Takes"), played.back());

    SoundPlayer::PlaySoundFx("Solo"); // one take: played, nothing remembered
    EXPECT_EQ(Latest()->Clip()->Name(), "hit_1");
    EXPECT_FALSE(engine::Prefs::HasKey("OldSoundName_Solo"));
}

// Sound being on or off must not change the game's seeded draws, so the pitch variety has a
// generator of its own.
TEST_F(SoundSystemTest, TheGamesRandomDrawsAreTheSameWithSoundOnOrOff) {
    Start();
    std::vector<int> draws;
    for (bool on : {true, false}) {
        SoundPlayer::SetSoundEnabled(on);
        engine::Random::SetSeed(11);
        for (int i = 0; i < 3; ++i) SoundPlayer::PlaySoundFx("Takes");
        // Shows how far the seeded generator has moved. If the pitch were drawn from it too, the
        // pass with sound on would use up more numbers than the pass with sound off, and the two
        // values would differ.
        draws.push_back(engine::Random::Range(0, 1000000));
    }
    EXPECT_EQ(draws[0], draws[1]);
}

// Each level a merge makes sounds a whole tone above the one before, level 2 as recorded.
TEST_F(SoundSystemTest, TheMergeSoundRisesWithTheMergedLevel) {
    Start();
    std::vector<float> pitches;
    for (int level = 2; level <= 5; ++level) {
        SoundPlayer::PlayMergeSound(level);
        ASSERT_NE(Latest(), nullptr);
        pitches.push_back(Latest()->Pitch());
    }
    // The pitch doubles over 12 semitones and each level adds two: level 2 gives 1, level 3 about
    // 1.122, level 4 about 1.260 and level 5 about 1.414. The loop below compares neighbours, so a
    // constant step in pitch instead of a constant ratio would fail.
    EXPECT_FLOAT_EQ(pitches.front(), 1.f);
    for (size_t i = 1; i < pitches.size(); ++i)
        EXPECT_NEAR(pitches[i] / pitches[i - 1], std::pow(2.f, 2.f / 12.f), 1e-4f) << i;
}

TEST_F(SoundSystemTest, NotWhilePlayingStartsOnceUntilTheClipHasEnded) {
    Start();
    SoundPlayer::PlayNotPlaying("One");
    float length = Latest()->Clip()->Length();
    int started = 1;
    size_t before = Sources().size();
    // The window is one clip length plus half a second, enough for the second start but not for a
    // third, as long as the clip lasts longer than that half second.
    double end = engine::Time::UnscaledTime() + length + 0.5;
    while (engine::Time::UnscaledTime() < end) {
        world.Frame();
        SoundPlayer::PlayNotPlaying("One");
        // A start shows up as growth of the list. The finished object outlives its clip for a
        // moment, so the second play takes the count from 1 to 2; the later drop back to 1 is not
        // counted.
        if (Sources().size() > before) ++started;
        before = Sources().size();
    }
    EXPECT_EQ(started, 2); // the first, then once again right after it ended
}

TEST_F(SoundSystemTest, OneLoopPerNameUntilStopped) {
    SoundSystem& system = Start();
    SoundPlayer::PlayLoopFX("One");
    SoundPlayer::PlayLoopFX("One");
    EXPECT_EQ(Sources().size(), 1u);
    EXPECT_TRUE(Latest()->Loop());
    // A Ref, not a pointer: the next loop may be allocated where the stopped one was.
    engine::Ref<SoundFx> first(system.GetLoop("One"));
    world.RunSeconds(5);
    EXPECT_TRUE(Latest()->IsPlaying()); // loops are never timed out
    SoundPlayer::StopLoopFX("One");
    // The name is free as soon as the loop is stopped, before any frame has run; the object itself
    // is checked one frame later.
    EXPECT_EQ(system.GetLoop("One"), nullptr);
    world.Frame();
    EXPECT_TRUE(Sources().empty());
    SoundPlayer::PlayLoopFX("One");
    EXPECT_FALSE(first);                       // the stopped loop is gone...
    EXPECT_NE(system.GetLoop("One"), nullptr); // ...and a new one plays
}

TEST_F(SoundSystemTest, SoundOffMeansNoSoundObjectsAndCallbacksAtOnce) {
    Start();
    // Writes the stored key directly instead of calling SetSoundEnabled, so the calls below fall
    // silent only if the player goes by the preference.
    engine::Prefs::SetInt("Sound_Enabled", 0);
    SoundPlayer::PlaySoundFx("One");
    SoundPlayer::PlayLoopFX("One");
    SoundPlayer::PlayNotPlaying("One");
    int called = 0;
    SoundPlayer::PlayCoroSoundFX("One", [&] { ++called; });
    // The callback gets one frame to run, so it may come inside the call or just after it, but it
    // must not wait for the length of a clip that is not playing.
    world.Frame();
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(Sources().empty());
}

TEST_F(SoundSystemTest, CompletionCallbackRunsWhenTheClipHasFinished) {
    Start();
    int called = 0;
    SoundPlayer::PlayCoroSoundFX("One", [&] { ++called; });
    float length = Latest()->Clip()->Length();
    world.RunSeconds(length * 0.5);
    EXPECT_EQ(called, 0);
    world.RunSeconds(length * 0.5 + 0.1);
    EXPECT_EQ(called, 1);
    // Without a clip there is no end to wait for: the callback has to run inside the call, as no
    // frame passes before the check.
    SoundPlayer::PlayCoroSoundFX("Nobody", [&] { ++called; });
    EXPECT_EQ(called, 2);
}

// Start() is left out and the constructor has reset the player, so no system is registered. The
// callback must still run, inside the call, or code waiting for the sound would never go on.
TEST_F(SoundSystemTest, CallsBeforeASystemIsRegisteredAreIgnoredButCallbacksStillRun) {
    SoundPlayer::PlaySoundFx("One");
    int called = 0;
    SoundPlayer::PlayCoroSoundFX("One", [&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(Sources().empty());
}

TEST_F(SoundSystemTest, SettingsToggleSilencesRunningSoundsAtOnce) {
    Start();
    SoundPlayer::PlayLoopFX("One");
    SoundPlayer::SetSoundEnabled(false); // the switch alone leaves running sounds as they are
    EXPECT_FALSE(Latest()->Mute());
    // Unlike SetSoundEnabled, this call also reaches the sources that are already playing. It
    // mutes them rather than removing them, so the loop can be heard again when the sound comes
    // back, and it stores the switch as well.
    SoundPlayer::ApplySoundToggle(false);
    EXPECT_TRUE(Latest()->Mute());
    SoundPlayer::ApplySoundToggle(true);
    EXPECT_FALSE(Latest()->Mute());
    EXPECT_EQ(engine::Prefs::GetInt("Sound_Enabled"), 1);
}

TEST_F(SoundSystemTest, MusicSwitchMutesTheBackgroundMusic) {
    SoundPlayer::SetMusicEnabled(false);
    auto* object = world.CreateObject("Music");
    // The source is added before BackgroundMusic because the mute is expected on it right after
    // that component is added, with no frame in between.
    auto* source = object->AddComponent<engine::AudioSource>();
    object->AddComponent<BackgroundMusic>();
    EXPECT_TRUE(source->Mute()); // created while the music is off
    EXPECT_EQ(BackgroundMusic::Instance(), object->GetComponent<BackgroundMusic>());
    SoundPlayer::ApplyMusicToggle(true);
    EXPECT_FALSE(source->Mute());
    // For music the plain switch is enough to mute the running source, whereas SetSoundEnabled
    // leaves running sounds alone.
    SoundPlayer::SetMusicEnabled(false);
    EXPECT_TRUE(source->Mute());
    EXPECT_EQ(engine::Prefs::GetInt("Music_Enabled", -1), 0);
}

} // namespace
} // namespace game
