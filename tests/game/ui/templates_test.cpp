// Every popup template of the content opens on the game screen and every button on it can be
// pressed as a finger would (what ui.click and ui.list need); the pause popup stops the game.
#include "ui_fixture.h"

#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"
#include "game/meta/daily_reward.h"
#include "game/ui/pause_popup.h"
#include "game/ui/popups_config.h"
#include "game/ui/sticky_factor_popup.h"

#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_inspect.h"

namespace game::test {
namespace {

class TemplatesTest : public ScreenTest {
protected:
    TemplatesTest() { engine::Screen::SetHeadlessSize(engine::Vec2(540, 960)); }
    ~TemplatesTest() override { engine::Screen::SetHeadlessSize(engine::Screen::REFERENCE_SIZE); }
};

TEST_F(TemplatesTest, EveryPopupOpensWithEveryButtonReachable) {
    // A player with today's daily reward taken (else the start popup opens it on top) and the
    // coins for every purchase (else the shop's price buttons are disabled, as they should be).
    DailyReward::SetCanEarn(false);
    RealTimeTimer(DailyReward::PREFS_TIMER_KEY, 86400).ResetTimerToNow();
    engine::Prefs::SetInt("Currency.Coins", 100000);
    PopupsConfig* config = PopupsConfig::Instance();
    ASSERT_TRUE(config);
    ASSERT_FALSE(config->popups.empty());
    for (const auto& templ : config->popups) {
        ASSERT_TRUE(templ && templ->Root()) << "a listed template is missing";
        std::string name = templ->Root()->Name();
        SCOPED_TRACE(name);
        screen->OpenPopup<Popup>(name, {}, {}, true);
        Settle();
        ASSERT_EQ(Popups(), 1u);
        EXPECT_EQ(screen->CurrentPopupsP().back()->gameObject().Name(), name);
        std::string prefix = "Screen/Popups/" + name + "/";
        int buttons = 0;
        for (const auto& e : engine::ui::ListInteractive(world)) {
            if (e.path.rfind(prefix, 0) != 0) continue;
            ++buttons;
            EXPECT_TRUE(e.interactable) << e.path;
            EXPECT_EQ(e.coveredBy, "") << e.path;
            EXPECT_TRUE(engine::ui::CheckClick(world, e.path).clickable) << e.path;
        }
        if (name != "TutorialPopup") {
            EXPECT_GT(buttons, 0) << "a popup with no button";
        }
        screen->CloseCurrentFast();
        Settle();
        engine::Time::SetTimeScale(1);
    }
}

// The daily reward marks the day that can be taken now, and no day once it is taken.
TEST_F(TemplatesTest, TheDailyRewardMarksTodaysDayUntilItIsCollected) {
    DailyReward::SetCanEarn(true);
    screen->OpenPopup<Popup>("StickyFactorPopup", {}, {}, true);
    Settle();
    auto todayShown = [this] {
        std::vector<int> days;
        for (int day = 1; day <= 7; ++day) {
            std::string path = "Screen/Popups/StickyFactorPopup/Root/Panel/Days/Day" +
                               std::to_string(day) + "/Today";
            engine::GameObject* today = world.FindObject(path);
            EXPECT_TRUE(today) << path;
            if (today && today->ActiveInHierarchy()) days.push_back(day);
        }
        return days;
    };
    EXPECT_EQ(todayShown(), std::vector<int>{1});
    auto* popup = dynamic_cast<StickyFactorPopup*>(screen->CurrentPopupsP().back().Get());
    ASSERT_TRUE(popup);
    popup->CollectButton();
    Settle();
    EXPECT_EQ(todayShown(), std::vector<int>{});
}

TEST_F(TemplatesTest, ThePauseButtonStopsTheGameUntilResumeOrRestart) {
    ASSERT_TRUE(LoadSceneText(
        "Pause", R"({"objects": [{"name": "P", "components": [{"$type": "GamePause"}]}]})"));
    screen->Pause();
    Settle();
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    auto* pause = Top<PausePopup>();
    ASSERT_TRUE(pause);
    pause->Resume();
    pause->Resume(); // a second tap does not pause again
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    Settle();
    EXPECT_EQ(Popups(), 0u);

    screen->Pause();
    Settle();
    int restarts = 0;
    EventDisposal disposal;
    EventManager::Add(MainEnumEvent::Restart, EventManager::Callback([&restarts] { ++restarts; }))
        .AddTo(disposal);
    Top<PausePopup>()->Home();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f) << "a level never loads paused";
    disposal.Dispose();
}

} // namespace
} // namespace game::test
