#include "flow_fixture.h"

#include "game/audio/sound_system.h"
#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"
#include "game/flow/game_context.h"
#include "game/flow/game_states_manager.h"
#include "game/flow/in_game_earned_currency.h"
#include "game/flow/levels_manager.h"
#include "game/flow/project_context.h"
#include "game/flow/splash_screen.h"
#include "game/meta/currency.h"
#include "game/meta/reward.h"
#include "game/units/level.h"

#include "engine/audio/audio_source.h"

namespace game::test {
namespace {

// The game started on the real content up to its first level, with the popup requests recorded.
class GameLoopTest : public FlowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Project"));
        ASSERT_TRUE(RunToLevelReady());
        EventManager::Add<CurrencyReward>(PopupsEnum::OpenWinPopup, [this](
                                                                        const CurrencyReward& r) {
            winPopups.push_back(r.Count);
        }).AddTo(disposal);
        EventManager::Add(PopupsEnum::OpenLosePopup, [this] { ++losePopups; }).AddTo(disposal);
    }
    void TearDown() override { disposal.Dispose(); }

    LevelsManager& Levels() { return *GameContext::Instance()->GetLevelsManager(); }
    InGameEarnedCurrency& Earned() { return *GameContext::Instance()->GetEarnedCurrency(); }
    Currency& Coins() { return *Earned().ObservedCurrency; }
    bool RunToLevelReady() {
        return RunUntil([] {
            auto* context = GameContext::Instance();
            return context && !context->GetLevelsManager()->CurrentSceneName().empty() &&
                   !ProjectContext::Instance()->GetSplashScreen()->IsRunning();
        });
    }
    int LevelScenes() const {
        int count = 0;
        for (auto& name : SceneNames()) count += name.starts_with("Level");
        return count;
    }
    Level* CurrentLevel() {
        return world.GetSceneByName(Levels().CurrentSceneName())
            ->RootObjects()
            .front()
            ->GetComponent<Level>();
    }
    size_t SoundObjects() const { return world.FindObjectsOfType<SoundFx>().size(); }
    // Sound objects playing a clip of that name (the fight goes on and plays its own sounds).
    size_t SoundObjects(const std::string& clip) const {
        size_t n = 0;
        for (SoundFx* fx : world.FindObjectsOfType<SoundFx>())
            n += fx->GetAudioSource()->Clip() && fx->GetAudioSource()->Clip()->Name() == clip;
        return n;
    }

    std::vector<int> winPopups;
    int losePopups = 0;
    EventDisposal disposal;
};

using GameStatesManagerTest = FlowTest;

// A manager that subscribed but never awoke gets no OnDestroy: its subscriptions must still end
// with it (under ASan a raise after its destruction was a use after free).
TEST_F(GameStatesManagerTest, SubscriptionsOfAManagerThatNeverAwokeEndWithIt) {
    engine::GameObject* object = world.CreateObject("States");
    object->SetActive(false);
    object->AddComponent<GameStatesManager>()->Init(nullptr, nullptr);
    world.DestroyImmediate(object);
    EventManager::Invoke(MainEnumEvent::Win);
    EventManager::Invoke(MainEnumEvent::Restart);
    world.RunFrames(2);
    EXPECT_EQ(world.FindObject("States"), nullptr);
}

TEST_F(GameLoopTest, WinPopupIsRequestedAfterTheDelayOfGameTimeWithTheWinSound) {
    int onWin = 0;
    EventManager::Add(GameStatesEM::OnWin, [&] { ++onWin; }).AddTo(disposal);
    engine::LogCapture log;
    EventManager::Invoke(MainEnumEvent::Win);
    EXPECT_EQ(onWin, 1); // at once
    world.RunSeconds(1.45);
    EXPECT_TRUE(winPopups.empty());
    EXPECT_FALSE(log.Contains("LevelWinPopup"));
    world.RunSeconds(0.1);
    EXPECT_EQ(winPopups.size(), 1u);
    EXPECT_TRUE(log.Contains("LevelWinPopup"));
    EXPECT_EQ(SoundObjects("win"), 1u); // "Win" plays on its own sound object
}

TEST_F(GameLoopTest, WinPopupWaitsWhileGameTimeIsPaused) {
    EventManager::Invoke(MainEnumEvent::Win);
    engine::Time::SetTimeScale(0);
    world.RunSeconds(5);
    EXPECT_TRUE(winPopups.empty());
    engine::Time::SetTimeScale(1);
    world.RunSeconds(1.55);
    EXPECT_EQ(winPopups.size(), 1u);
}

TEST_F(GameLoopTest, LosePopupFollowsAfterItsOwnDelay) {
    EventManager::Invoke(MainEnumEvent::Fail);
    world.RunSeconds(0.95);
    EXPECT_EQ(losePopups, 0);
    world.RunSeconds(0.1);
    EXPECT_EQ(losePopups, 1);
    EXPECT_TRUE(winPopups.empty());
}

TEST_F(GameLoopTest, OnlyTheFirstOutcomeOfALevelCounts) {
    EventManager::Invoke(MainEnumEvent::Fail);
    EventManager::Invoke(MainEnumEvent::Win);
    EventManager::Invoke(MainEnumEvent::Fail);
    world.RunSeconds(3);
    EXPECT_EQ(losePopups, 1);
    EXPECT_TRUE(winPopups.empty());
    // A new level opens the outcome again.
    EventManager::Invoke(MainEnumEvent::Restart);
    ASSERT_TRUE(RunToLevelReady());
    EventManager::Invoke(MainEnumEvent::Win);
    world.RunSeconds(2);
    EXPECT_EQ(winPopups.size(), 1u);
}

// Win or lose, then leave the level before its popup opens: the popup never opens in the next
// level, which can then get an outcome and a popup of its own.
TEST_F(GameLoopTest, LeavingALevelCancelsItsPendingPopup) {
    for (MainEnumEvent outcome : {MainEnumEvent::Win, MainEnumEvent::Fail}) {
        winPopups.clear();
        losePopups = 0;
        EventManager::Invoke(outcome);
        world.RunSeconds(0.5);
        EventManager::Invoke(MainEnumEvent::Restart);
        ASSERT_TRUE(RunToLevelReady());
        world.RunSeconds(3);
        EXPECT_TRUE(winPopups.empty()) << int(outcome);
        EXPECT_EQ(losePopups, 0) << int(outcome);
        EventManager::Invoke(MainEnumEvent::Win);
        world.RunSeconds(1.6);
        EXPECT_EQ(winPopups.size(), 1u) << int(outcome);
    }
}

// The cached index may be anything (written from outside): the next one is the formula's
// r = t - floor(t / n) * n, and a load takes the level the index wraps to instead of failing.
TEST_F(GameLoopTest, AnyCachedIndexAdvancesAndLoadsInsideTheOrder) {
    struct Case {
        int32_t cached, next;
        const char* loaded;
    };
    // The order holds twelve levels.
    for (Case c : {Case{-1, 0, "Level12"}, Case{-5, 8, "Level8"}, Case{13, 2, "Level2"},
                   Case{11, 0, "Level12"}, Case{14, 3, "Level3"}, Case{INT32_MAX, 8, "Level8"}}) {
        Levels().SetLevelIndex(c.cached);
        EventManager::Invoke(MainEnumEvent::Restart);
        ASSERT_TRUE(RunUntil([&] { return Levels().CurrentSceneName() == c.loaded; })) << c.cached;
        ASSERT_TRUE(RunToLevelReady());
        Levels().SetLevelIndex(c.cached);
        Levels().UnlockNextLevel();
        EXPECT_EQ(Levels().LevelIndex(), c.next) << c.cached;
    }
}

TEST_F(GameLoopTest, NextLevelOnTheLastLevelSavesZeroBeforeLoadingTheFirstLevel) {
    Levels().SetLevelIndex(11);
    EventManager::Invoke(MainEnumEvent::Restart);
    ASSERT_TRUE(RunUntil([&] { return Levels().CurrentSceneName() == "Level12"; }));
    ASSERT_TRUE(RunToLevelReady());

    std::vector<int> changes;
    Levels().LevelIndexChanged.Subscribe([&](int32_t index) { changes.push_back(index); });
    EventManager::Invoke(MainEnumEvent::NextLevel);
    EXPECT_EQ(changes, std::vector<int>{0});
    EXPECT_EQ(engine::Prefs::GetInt("levelIndex", -1), 0); // saved before the next load starts
    EXPECT_TRUE(HasScene("Level12"));                      // the load runs over the next frames
    ASSERT_TRUE(RunUntil([&] { return HasScene("Level1"); }));
    EXPECT_FALSE(HasScene("Level12"));
    EXPECT_EQ(LevelScenes(), 1);
    ASSERT_TRUE(RunToLevelReady());
    EXPECT_EQ(Levels().CurrentSceneName(), "Level1");
    EXPECT_TRUE(CurrentLevel()->IsInitialized());
}

TEST_F(GameLoopTest, WinsWalkTheOrderAndWrap) {
    Levels().SetLevelIndex(10);
    EventManager::Invoke(MainEnumEvent::Restart);
    ASSERT_TRUE(RunUntil([&] { return Levels().CurrentSceneName() == "Level11"; }));
    ASSERT_TRUE(RunToLevelReady());
    std::vector<std::string> visited;
    for (int i = 0; i < 4; ++i) {
        EventManager::Invoke(MainEnumEvent::NextLevel);
        ASSERT_TRUE(
            RunUntil([&] { return !ProjectContext::Instance()->GetSplashScreen()->IsRunning(); }));
        visited.push_back(Levels().CurrentSceneName());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"Level12", "Level1", "Level2", "Level3"}));
    EXPECT_EQ(engine::Prefs::GetInt("levelIndex", -1), 2);
}

TEST_F(GameLoopTest, RestartReloadsTheSameLevelAndKeepsTheSavedIndex) {
    Levels().SetLevelIndex(1);
    EventManager::Invoke(MainEnumEvent::Restart);
    ASSERT_TRUE(RunToLevelReady());
    engine::Ref<Level> before = CurrentLevel();
    EventManager::Invoke(MainEnumEvent::Fail);
    world.RunSeconds(1.1);
    ASSERT_EQ(losePopups, 1);
    EventManager::Invoke(MainEnumEvent::Restart);
    ASSERT_TRUE(RunUntil([&] { return !before; }));
    ASSERT_TRUE(RunToLevelReady());
    EXPECT_EQ(Levels().CurrentSceneName(), "Level2");
    EXPECT_TRUE(CurrentLevel()->IsInitialized());
    EXPECT_EQ(engine::Prefs::GetInt("levelIndex", -1), 1);
    EXPECT_EQ(LevelScenes(), 1);
}

TEST_F(GameLoopTest, EarnedCountAddsSignedChangesAndStartsAgainWithEachLevel) {
    Coins().SetCount(40);
    Coins().SetCount(Coins().Count() - 30);
    Coins().SetCount(Coins().Count() + 50);
    EXPECT_EQ(Earned().Count(), 60); // +40, -30, +50
    EXPECT_EQ(Earned().GenerateReward().Count, 60);
    EXPECT_EQ(Earned().GenerateReward().Count, 60); // showing it resets nothing
    EXPECT_EQ(Earned().GenerateReward().GetCurrency(), &Coins());
    EventManager::Invoke(MainEnumEvent::Win);
    world.RunSeconds(1.6);
    EXPECT_EQ(winPopups, std::vector<int>{60 + 50}); // and the 50 coins the win pays
    EventManager::Invoke(MainEnumEvent::NextLevel);
    ASSERT_TRUE(RunToLevelReady());
    EXPECT_EQ(Earned().Count(), 0);
    Coins().SetCount(Coins().Count() + 5);
    EXPECT_EQ(Earned().Count(), 5);
    EventManager::Invoke(GameStatesEM::EndGame);
    EXPECT_EQ(Earned().Count(), 0);
}

// The daily reward taken and a skin bought in the start popup's hub are not the level's
// earnings: the win popup would show them (a purchase even as a negative amount).
TEST_F(GameLoopTest, WhatTheHubCollectsOrSpendsBeforePlayIsNotEarnedByTheLevel) {
    Coins().SetCount(Coins().Count() + 50);
    Coins().SetCount(Coins().Count() - 250);
    EventManager::Invoke(GameStatesEM::StartGame);
    EXPECT_EQ(Earned().Count(), 0);
    Coins().SetCount(Coins().Count() + 5);
    EXPECT_EQ(Earned().GenerateReward().Count, 5);
}

} // namespace
} // namespace game::test
