#include "game/audio/background_music.h"
#include "game/audio/music_director.h"
#include "game/audio/sound_player.h"
#include "game/audio/sound_system.h"
#include "game/base/game_start_gate.h"
#include "game/base/level_loop_events.h"
#include "game/base/object_config.h"
#include "game/events/event_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace game {
namespace {

// The game's Music object (an audio source, the music switch and the director) with the
// game's MusicConfig and SoundConfig, on a virtual clock of 1/60 s frames.
class MusicDirectorTest : public ::testing::Test {
protected:
    MusicDirectorTest() {
        SoundPlayer::ResetForTests();
        ObjectConfigBase::ResetForTests();
        GameStartGate::Hold(); // the start popup is open
        _scene = std::filesystem::temp_directory_path() /
                 ("ma_music_scene_" + std::to_string(::getpid()) + ".json");
        std::ofstream(_scene) << R"({"objects": [
          {"name": "Sound", "components": [{"$type": "SoundSystem",
            "_soundTemplate": {"asset": "templates/audio/SoundFx.json"},
            "_library": {"asset": "Resources/Configs/SoundConfig.json"}}]},
          {"name": "Music", "components": [
            {"$type": "AudioSource", "volume": 0, "loop": true, "playOnAwake": false},
            {"$type": "BackgroundMusic"}, {"$type": "MusicDirector"}]}]})";
    }
    ~MusicDirectorTest() override {
        std::filesystem::remove(_scene);
        GameStartGate::Release();
        SoundPlayer::ResetForTests();
    }
    void Start() {
        ASSERT_TRUE(engine::SceneManager::Get().LoadSceneFile(_scene.string(), "Music"));
        director = world.FindObjectOfType<MusicDirector>();
        ASSERT_NE(director, nullptr);
        source = director->GetComponent<engine::AudioSource>();
        ASSERT_NE(MusicConfig::InstanceOrNull(), nullptr);
        config = MusicConfig::InstanceOrNull();
        world.RunFrames(1);
    }
    std::string Playing() const { return source->Clip() ? source->Clip()->Name() : ""; }

    engine::ScopedPrefs prefs;
    engine::World world;
    MusicDirector* director = nullptr;
    engine::AudioSource* source = nullptr;
    const MusicConfig* config = nullptr;

private:
    std::filesystem::path _scene;
};

// The menu track fades in; once the fight starts it fades out, the fight track takes over
// from silence and fades in; the outcome brings the menu track back the same way.
TEST_F(MusicDirectorTest, TracksFollowTheFightWithAFadeBetween) {
    Start();
    EXPECT_EQ(Playing(), "menu");
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_LT(source->Volume(), 0.1f * config->Volume);
    world.RunSeconds(config->FadeInSeconds);
    EXPECT_NEAR(source->Volume(), config->Volume, 1e-4f);

    GameStartGate::Release();
    EventManager::Invoke(GameStatesEM::StartGame);
    world.RunSeconds(config->FadeOutSeconds / 2);
    EXPECT_EQ(Playing(), "menu");
    EXPECT_NEAR(source->Volume(), config->Volume / 2, 0.05f * config->Volume);
    world.RunSeconds(config->FadeOutSeconds / 2 + 0.05);
    EXPECT_EQ(director->Current(), MusicDirector::Track::Fight);
    EXPECT_EQ(Playing(), "fight");
    EXPECT_LT(source->Volume(), 0.15f * config->Volume);
    world.RunSeconds(config->FadeInSeconds);
    EXPECT_NEAR(source->Volume(), config->Volume, 1e-4f);

    EventManager::Invoke(GameStatesEM::OnWin);
    world.RunSeconds(config->FadeOutSeconds + 0.05);
    EXPECT_EQ(Playing(), "menu");
    EventManager::Invoke(MainEnumEvent::NextLevel); // the next level plays at once
    world.RunSeconds(config->FadeOutSeconds + config->FadeInSeconds + 0.1);
    EXPECT_EQ(Playing(), "fight");
    EXPECT_NEAR(source->Volume(), config->Volume, 1e-4f);
}

// Under the win sting the music dips to DuckVolume within the attack, stays down while the
// sting lasts, then comes back over the release; other sounds leave it alone.
TEST_F(MusicDirectorTest, MusicDipsUnderTheStingsOnly) {
    Start();
    world.RunSeconds(config->FadeInSeconds);
    SoundPlayer::PlaySoundFx("EnemyHit");
    world.RunSeconds(0.2);
    EXPECT_NEAR(director->Duck(), 1.f, 1e-4f);

    SoundPlayer::PlaySoundFx("Win");
    const float sting = SoundPlayer::GetContainer("Win")->Clips.front()->Length();
    world.RunSeconds(config->DuckAttackSeconds + 0.02);
    EXPECT_NEAR(director->Duck(), config->DuckVolume, 1e-4f);
    EXPECT_NEAR(source->Volume(), config->Volume * config->DuckVolume, 1e-4f);
    world.RunSeconds(sting - config->DuckAttackSeconds - 0.1);
    EXPECT_NEAR(director->Duck(), config->DuckVolume, 1e-4f);
    world.RunSeconds(0.1 + config->DuckReleaseSeconds / 2);
    EXPECT_GT(director->Duck(), config->DuckVolume);
    EXPECT_LT(director->Duck(), 1.f);
    world.RunSeconds(config->DuckReleaseSeconds / 2 + 0.05);
    EXPECT_NEAR(director->Duck(), 1.f, 1e-4f);
}

// The music switch mutes the source; the director goes on changing tracks under it and never
// unmutes it.
TEST_F(MusicDirectorTest, TheMusicSwitchStillRules) {
    SoundPlayer::SetMusicEnabled(false);
    Start();
    EXPECT_TRUE(source->Mute());
    GameStartGate::Release();
    world.RunSeconds(config->FadeOutSeconds + config->FadeInSeconds);
    EXPECT_EQ(Playing(), "fight");
    EXPECT_TRUE(source->Mute());
    SoundPlayer::SetMusicEnabled(true);
    EXPECT_FALSE(source->Mute());
}

} // namespace
} // namespace game
