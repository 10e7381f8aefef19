// Screens and the level-end popups: the popup and background stacks, background clicks, the
// win popup's coins, exit timer and guarded choices, the lose popup, and a popup without a root.
#include "ui_fixture.h"

#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"
#include "game/meta/currency.h"
#include "game/saving/save_system.h"
#include "game/ui/level_end_popups.h"
#include "game/ui/settings_popup.h"

#include "engine/assets/assets.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

namespace game::test {
namespace {

// Counts the raises of a plain event.
struct Heard {
    // The callback holds this object's address, so a Heard must stay where it was built; the
    // destructor unsubscribes before the counter goes away.
    explicit Heard(const EventKey& key) {
        EventManager::Add(key, EventManager::Callback([this] { ++count; })).AddTo(disposal);
    }
    ~Heard() { disposal.Dispose(); }
    int count = 0;
    EventDisposal disposal;
};

CurrencyReward Coins(int32_t count) {
    return CurrencyReward(engine::Assets::Load<Currency>("Resources/Currencies/Coins.json"), count);
}

class PopupStacks : public ScreenTest {};

TEST_F(PopupStacks, AWinPopupShowsItsRewardAndIsNotClosedByItsBackground) {
    screen->OpenWinPopup(Coins(25));
    // The request is only queued here, so the tests let frames pass before they look for the
    // popup.
    EXPECT_EQ(Popups(), 0u) << "opening takes a frame";
    Settle();
    auto* win = Top<WinPopup>();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->Reward().Count, 25);
    auto* count = world.FindObject("Screen/Popups/WinPopup/Root/Panel/Reward/Count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetComponent<engine::ui::Text>()->GetText(), "25");
    EXPECT_TRUE(win->Root()->IsActive()) << "shown";

    screen->CurrentPanelsP().back()->GetButton()->Click();
    Settle();
    EXPECT_EQ(Popups(), 1u) << "the background does not close the win popup";
}

TEST_F(PopupStacks, ABackgroundClickClosesTheSettingsPopupAndItsBackground) {
    screen->Settings();
    Settle();
    ASSERT_NE(Top<SettingsPopup>(), nullptr);
    // Held as a Ref because it turns false once the object is destroyed, which the last check
    // relies on; a plain pointer would dangle.
    engine::Ref<PopupBackground> background = screen->CurrentPanelsP().back();
    background->GetButton()->Click();
    // Both stacks are emptied during the click itself, while the objects live on until their
    // hiding and fading are done.
    EXPECT_EQ(Popups(), 0u);
    EXPECT_EQ(Backgrounds(), 0u);
    Settle();
    EXPECT_FALSE(world.FindObject("Screen/Popups/SettingsPopup")) << "destroyed after hiding";
    EXPECT_FALSE(background) << "the background fades out and removes itself";
}

TEST_F(PopupStacks, ClosingTheTopOfTwoLeavesTheLowerPopupAndItsBackground) {
    screen->OpenLosePopup();
    Settle();
    screen->Settings();
    Settle();
    ASSERT_EQ(Popups(), 2u);
    ASSERT_EQ(Backgrounds(), 2u);
    // The front entry belongs to the lose popup, opened first. It is remembered to prove that
    // closing the settings popup removes the other background.
    engine::Ref<PopupBackground> lowerBackground = screen->CurrentPanelsP().front();

    // The stacks are checked before any frame runs: this close takes effect at once and the object
    // goes later.
    screen->CloseCurrentFast();
    EXPECT_EQ(Popups(), 1u);
    EXPECT_EQ(Backgrounds(), 1u);
    EXPECT_NE(Top<LosePopup>(), nullptr);
    EXPECT_EQ(screen->CurrentPanelsP().back().Get(), lowerBackground.Get());
    Settle();
    EXPECT_FALSE(world.FindObject("Screen/Popups/SettingsPopup"));

    screen->CloseCurrentPopup();
    Settle();
    EXPECT_EQ(Popups(), 0u);
    EXPECT_EQ(Backgrounds(), 0u);
    EXPECT_FALSE(lowerBackground);
    // With both stacks empty, neither way of closing may touch a last entry that is not there.
    screen->CloseCurrentPopup(); // nothing open: no effect
    screen->CloseCurrentFast();
}

TEST_F(PopupStacks, CloseTwicePopsTheStacksOnce) {
    screen->OpenLosePopup();
    Settle();
    screen->Settings();
    Settle();
    Popup* top = Top<SettingsPopup>();
    top->Close();
    // The settings popup has already left the stack. If the second call closed whatever is on top,
    // the lose popup would go too and the count would be 0 instead of 1.
    top->Close();
    EXPECT_EQ(Popups(), 1u);
    EXPECT_EQ(Backgrounds(), 1u);
}

TEST_F(PopupStacks, AMissingTemplateIsReportedAndNothingOpens) {
    engine::LogCapture log;
    screen->OpenPopup<Popup>("NoSuchPopup");
    Settle();
    EXPECT_EQ(Popups(), 0u);
    auto lines = log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& l) {
        return l.text == "Popup With Name NoSuchPopup not exist in config";
    }));
}

// A popup without a root provider opens, says so, and closes at once.
class BarePopup final : public Popup {
protected:
    void OnAwake() override { ++awakes; }
    void OnStart() override { ++starts; }

public:
    int awakes = 0, starts = 0;
};

TEST_F(PopupStacks, APopupWithoutARootOpensLogsAndClosesAtOnce) {
    engine::GameObject* object = world.CreateObject("Bare", screen->PopupsParent());
    engine::LogCapture log;
    auto* popup = object->AddComponent<BarePopup>();
    int opened = 0, closed = 0;
    // The listeners are added before the first frame because Opened is raised during it.
    popup->Callbacks.Opened.AddListener([&opened] { ++opened; });
    popup->Callbacks.Closed.AddListener([&closed] { ++closed; });
    world.Frame();
    EXPECT_EQ(popup->awakes, 1);
    EXPECT_EQ(popup->starts, 1);
    EXPECT_EQ(opened, 1);
    auto lines = log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const auto& l) { return l.text == "QUORVEN ROOT IS NULL"; }));
    popup->Close();
    // Closed is raised inside Close, before another frame; the object itself is gone after the
    // next one.
    EXPECT_EQ(closed, 1);
    world.Frame();
    EXPECT_FALSE(world.FindObject("Screen/Popups/Bare"));
}

// ---------------------------------------------------------------- the win popup's choices

class WinChoices : public ScreenTest {
protected:
    // Opens a win popup with the given JSON fields and a reward of 7 coins. The setup callback
    // captures locals by reference, so it has to run before this returns, and the two frames below
    // give it time. The result is null if the popup did not open.
    WinPopup* OpenWin(const std::string& fields = "{}") {
        WinPopup* popup = nullptr;
        screen->OpenPopup<WinPopup>(
            "WinPopup",
            [&](WinPopup* p) {
                Author(*p, fields);
                p->Initialize(Coins(7));
                popup = p;
            },
            {}, true);
        world.Frame();
        world.Frame();
        return popup;
    }
    // Both counters listen before any popup opens, so an event raised too early is counted as
    // well.
    Heard next{MainEnumEvent::NextLevel};
    Heard restart{MainEnumEvent::Restart};
};

TEST_F(WinChoices, TheExitTimeRunsOnRealTimeWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0);
    ASSERT_TRUE(OpenWin(R"({"_needExitTime": true, "_exitTime": 2})"));
    // Frames last 1/60 s: with the two from OpenWin, 102 make 1.7 s, short of the 2 s exit time,
    // and the next 30 bring it to 2.2 s.
    world.RunFrames(100); // 1.7 s
    EXPECT_EQ(next.count, 0);
    world.RunFrames(30);
    EXPECT_EQ(next.count, 1);
    EXPECT_EQ(SaveSystem::Load<std::string>("LEVELNUM", ""), "2") << "absent reads as 1";
    // The time scale is global, so the pause is undone for whatever runs next.
    engine::Time::SetTimeScale(1);
}

TEST_F(WinChoices, RestartBeforeTheExitTimeOnlyRestarts) {
    WinPopup* win = OpenWin(R"({"_needExitTime": true, "_exitTime": 2})");
    ASSERT_TRUE(win);
    win->RestartLevel();
    // 200 frames are about 3.3 s, well past the 2 s exit time, so a timer still running after the
    // restart would raise NextLevel and write LEVELNUM.
    world.RunFrames(200);
    EXPECT_EQ(restart.count, 1);
    EXPECT_EQ(next.count, 0);
    EXPECT_FALSE(SaveSystem::HasKey("LEVELNUM"));
}

TEST_F(WinChoices, ADoubleTapAdvancesOnceAndLevelNumberKeepsCounting) {
    SaveSystem::Save<std::string>("LEVELNUM", "41");
    WinPopup* win = OpenWin();
    ASSERT_TRUE(win);
    // The first choice settles the popup: 41 becomes 42 once, and neither the second tap nor the
    // restart gets through.
    win->NextLevel();
    win->NextLevel();
    win->RestartLevel();
    EXPECT_EQ(next.count, 1);
    EXPECT_EQ(restart.count, 0);
    EXPECT_EQ(SaveSystem::Load<std::string>("LEVELNUM", ""), "42");
}

TEST_F(WinChoices, TheLosePopupRestartsOnceOnItsOwnAfterItsExitTime) {
    engine::Ref<LosePopup> lose;
    screen->OpenPopup<LosePopup>(
        "LosePopup",
        [&](LosePopup* p) {
            Author(*p, R"({"_needExitTime": true, "_exitTime": 1})");
            lose = p;
        },
        {}, true);
    // The 1 s exit time takes 60 frames, and two more cover the opening. Waiting much longer could
    // outlast the popup, which is still needed below.
    world.RunFrames(62);
    ASSERT_TRUE(lose);
    EXPECT_EQ(restart.count, 1);
    // The automatic restart uses up the choice just as a tap would, so this call raises nothing.
    lose->RestartLevel();
    EXPECT_EQ(restart.count, 1);
}

} // namespace
} // namespace game::test
