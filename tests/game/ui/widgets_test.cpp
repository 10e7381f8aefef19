// The settings switches, the consent and the loader's progress, counters, presenters and tabs.
#include "ui_fixture.h"

#include "game/audio/sound_player.h"
#include "game/audio/vibration.h"
#include "game/meta/currency.h"
#include "game/saving/save_system.h"
#include "game/ui/counters.h"
#include "game/ui/currency_presenters.h"
#include "game/ui/loader.h"
#include "game/ui/settings_popup.h"
#include "game/ui/tab_group.h"

#include "engine/assets/assets.h"
#include "engine/assets/template.h"
#include "engine/core/application.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace game::test {
namespace {

using engine::ui::Text;
using engine::ui::Toggle;

// ---------------------------------------------------------------- settings

class SettingsTest : public ScreenTest {
protected:
    // Returns null when no popup is open or the top one is of another type, because Top ends in a
    // dynamic_cast, so callers assert the result before using it. The frames run by Settle come
    // first, so that the popup is on the stack and shown by the time it is looked up.
    SettingsPopup* Open() {
        screen->Settings();
        Settle();
        return Top<SettingsPopup>();
    }
    // The name goes into the path twice, so "Sound" looks for SoundRow/SoundSwitch below the
    // popup's panel. The objects are found only while the popup exists, so Open has to come first;
    // a missing object gives null, not a crash.
    Toggle* Switch(const char* name) {
        std::string path = std::string("Screen/Popups/SettingsPopup/Root/Panel/") + name + "Row/" +
                           name + "Switch";
        engine::GameObject* o = world.FindObject(path);
        return o ? o->GetComponent<Toggle>() : nullptr;
    }
};

TEST_F(SettingsTest, TheSwitchesShowTheSavedStatesAndSaveAndApplyChanges) {
    // Saved before the popup opens, so the switch has to take its state from the save. Nothing is
    // saved for the music, which makes it the case of the absent key.
    SaveSystem::Save<int32_t>("SoundState", 0);
    ASSERT_TRUE(Open());
    // The lines below use these pointers unchecked, so the test stops here if one of the switches
    // is missing.
    ASSERT_TRUE(Switch("Sound") && Switch("Music") && Switch("Vibration"));
    EXPECT_FALSE(Switch("Sound")->IsOn());
    EXPECT_TRUE(Switch("Music")->IsOn()) << "absent reads as 1";

    Switch("Sound")->SetIsOn(true); // as a click would
    // The fallback of -1 is neither of the two states, so a key that was not written cannot pass
    // for a saved 1 or 0.
    EXPECT_EQ(SaveSystem::Load<int32_t>("SoundState", -1), 1);
    EXPECT_TRUE(SoundPlayer::SoundEnabled());
    Switch("Music")->SetIsOn(false);
    EXPECT_EQ(SaveSystem::Load<int32_t>("MusicState", -1), 0);
    EXPECT_FALSE(SoundPlayer::MusicEnabled()) << "applied at once";
    Switch("Vibration")->SetIsOn(false);
    EXPECT_FALSE(Vibration::Enabled());
}

TEST_F(SettingsTest, ShowsTheBuildVersionAndHidesTheBundleVersion) {
    // Set before the popup opens, so that the text it shows can be compared with a known version.
    engine::Application::SetVersion("1.2.3");
    ASSERT_TRUE(Open());
    auto* build = world.FindObject("Screen/Popups/SettingsPopup/Root/Panel/BuildVersion");
    EXPECT_EQ(build->GetComponent<Text>()->GetText(), "Build version: 1.2.3");
    EXPECT_FALSE(
        world.FindObject("Screen/Popups/SettingsPopup/Root/Panel/BundleVersion")->ActiveSelf());
}

// ---------------------------------------------------------------- loader and consent

TEST_F(ScreenTest, TheLoaderShowsProgressOnTheBarAndInEveryPercentText) {
    // The consent is turned off so that only the progress is at work here. Two texts are listed in
    // "percents" to show that the whole list is written, not just its first entry.
    ASSERT_TRUE(LoadSceneText("Loader", R"({"objects": [{"name": "L", "components": [
      {"$type": "Canvas"},
      {"$type": "MainLoader", "_askConsent": false, "fillBar": {"ref": "L/Fill"},
       "percents": [{"ref": "L/A"}, {"ref": "L/B"}]}],
      "children": [
        {"name": "Fill", "components": [{"$type": "RectTransform"}, {"$type": "Image", "type": "Filled"}]},
        {"name": "A", "components": [{"$type": "RectTransform"}, {"$type": "Text"}]},
        {"name": "B", "components": [{"$type": "RectTransform"}, {"$type": "Text"}]}]}]})"));
    // The fraction is chosen to tell rounding from truncation: 0.456 is 45.6 percent, which rounds
    // to 46 but would be cut to 45. The bar takes the fraction itself, unrounded.
    MainLoader::Instance()->ShowProgress(0.456f);
    EXPECT_FLOAT_EQ(world.FindObject("L/Fill")->GetComponent<engine::ui::Image>()->FillAmount(),
                    0.456f);
    for (const char* path : {"L/A", "L/B"})
        EXPECT_EQ(world.FindObject(path)->GetComponent<Text>()->GetText(), "46%");
}

TEST_F(ScreenTest, AcceptingTheTermsIsSavedAndClosesTheConsent) {
    bool closed = false;
    screen->OpenPopup<LicensePopup>(
        "LicensePopup", {}, [&closed] { closed = true; }, true);
    // The popup needs these frames to open; before them Top could still return null.
    Settle();
    auto* license = Top<LicensePopup>();
    ASSERT_TRUE(license);
    // rfind with position 0 tries a match only at the start, so the result is 0 exactly when the
    // text begins with the prefix.
    EXPECT_EQ(license->URL.rfind("https://", 0), 0u) << "a web address for the safe opener";
    license->Accept();
    // Closing takes frames too, so the callback's flag is read only after they have run.
    Settle();
    EXPECT_TRUE(closed) << "the loader's close callback starts the game";
    EXPECT_EQ(SaveSystem::Load<int32_t>(MainLoader::LICENSE_KEY, 0), 1);
}

// ---------------------------------------------------------------- counters

class CounterTest : public FlowTest {
protected:
    // A counter with its text, authored with `fields`; and a coin presenter driving it.
    void Build(const std::string& fields, bool presenter = false) {
        // `fields` is pasted in after a comma and before the closing brace, so it must be one or
        // more JSON members without braces of their own. An empty string would leave a trailing
        // comma and the scene text would not be valid JSON.
        std::string counter = R"({"name": "Counter", "components": [{"$type": "Text"},
          {"$type": "DigitalCounter", "_target": {"ref": "Counter"}, )" +
                              fields + "}]}";
        // Begins with its own comma, so that it can follow the counter in the object list, or be
        // left out, with the list valid either way.
        std::string coins =
            R"(, {"name": "Presenter", "components": [{"$type": "CurrencyCounterPresenter",
          "ObservedCurrency": {"asset": "Resources/Currencies/Coins.json"}, "_counter": {"ref": "Counter"}}]})";
        ASSERT_TRUE(LoadSceneText("Counter",
                                  R"({"objects": [)" + counter + (presenter ? coins : "") + "]}"));
        counterObject = world.FindObject("Counter");
        text = counterObject->GetComponent<Text>();
        counter_ = counterObject->GetComponent<DigitalCounter>();
    }
    // Returns frames + 1 texts: the first is read right after UpdateValue, before a frame has run,
    // because the counter takes its first step inside that call.
    std::vector<std::string> Steps(int32_t target, int frames) {
        counter_->UpdateValue(target);
        std::vector<std::string> shown{text->GetText()};
        for (int i = 0; i < frames; ++i) {
            world.Frame();
            shown.push_back(text->GetText());
        }
        return shown;
    }
    engine::GameObject* counterObject = nullptr;
    Text* text = nullptr;
    DigitalCounter* counter_ = nullptr;
};

// One run of the counter. The length of `shown` also decides how many frames are run, so a
// repeated last value checks that the counter stays where it ended.
struct StepCase {
    const char* name;
    int32_t from, to, step;
    std::vector<std::string> shown; // in the call, then after each frame
};

class DigitalCounterSteps : public CounterTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(DigitalCounterSteps, StepTowardsTheTargetAndEndExactlyOnIt) {
    const StepCase& c = GetParam();
    Build(R"("_format": "0", "_step": )" + std::to_string(c.step));
    // Puts the counter on its start value without stepping, so that the texts collected next
    // belong to the one move from `from` to `to`.
    counter_->UpdateValueInstantly(c.from);
    // One text comes from the call itself, so four expected texts need three frames.
    EXPECT_EQ(Steps(c.to, int(c.shown.size()) - 1), c.shown);
}

// Up goes 0, 2, 4 and would reach 6, but stops at 5; Down goes 5, 3, 1 and would reach -1, but
// stops at 0. A distance that is no multiple of the step is what tests the exact end. Same has no
// way to go and must keep its text.
INSTANTIATE_TEST_SUITE_P(Cases, DigitalCounterSteps,
                         ::testing::Values(StepCase{"Up", 0, 5, 2, {"2", "4", "5", "5"}},
                                           StepCase{"Down", 5, 0, 2, {"3", "1", "0", "0"}},
                                           StepCase{"Same", 3, 3, 1, {"3", "3"}}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(CounterTest, FormatPadsAndTrimmingDropsLeadingZeros) {
    // No format is given here, so this shows the default one: six digits, with the prefix and
    // postfix outside the padding.
    Build(R"("Prefix": "x", "Postfix": "!")");
    counter_->SetValue(42);
    EXPECT_EQ(text->GetText(), "x000042!");
    // Changes the field on the living component; the value is then set again so that the text is
    // built anew with it.
    Author(*counter_, R"({"_trimZeros": true})");
    counter_->SetValue(42);
    EXPECT_EQ(text->GetText(), "x42!");
    // Zero is nothing but leading zeros, so trimming leaves no digit at all between prefix and
    // postfix.
    counter_->SetValue(0);
    EXPECT_EQ(text->GetText(), "x!");
}

TEST_F(CounterTest, ACurrencyPresenterShowsTheNewTotalNotTheChange) {
    auto* coins = engine::Assets::Load<Currency>("Resources/Currencies/Coins.json");
    ASSERT_TRUE(coins);
    // The currency has its count before the scene is built, so the counter must pick up a total
    // that was there before the presenter.
    coins->SetCount(5);
    // A step of 100 is larger than either total, so the counter gets there in one step and the few
    // frames below are enough.
    Build(R"("_step": 100)", true);
    world.RunFrames(3);
    EXPECT_EQ(text->GetText(), "000005");
    // Going from 5 to 15 tells the two meanings apart: the total reads 000015, the change alone
    // would read 000010.
    coins->SetCount(coins->Count() + 10);
    world.RunFrames(3);
    EXPECT_EQ(text->GetText(), "000015");
}

TEST_F(FlowTest, AFallingCounterRemovesItsTextAfterItsDuration) {
    ASSERT_TRUE(LoadSceneText("Falling", R"({"objects": [
      {"name": "Point", "position": [1, 2, 3]},
      {"name": "Counter", "components": [{"$type": "FallingCounter", "_duration": 0.5, "Prefix": "+",
        "_spawn": {"FallingText": {"asset": "templates/ui/FallingText.json"}, "spawnPoint": {"ref": "Point"}}}]}]})"));
    auto* counter = world.FindObject("Counter")->GetComponent<FallingCounter>();
    counter->UpdateValue(3);
    engine::GameObject* text = world.FindObject("FallingText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetComponentInChildren<Text>()->GetText(), "+3");
    // The text may appear anywhere in an area about the spawn point, up to 1.5 to either side and
    // up to 0.5 above, so bounds are checked and not an exact place.
    engine::Vec3 offset = text->transform().Position() - engine::Vec3(1, 2, 3);
    EXPECT_LE(std::abs(offset.x), 1.5f);
    EXPECT_GE(offset.y, 0.f);
    EXPECT_LE(offset.y, 0.5f);
    // These 25 frames are still within the 0.5 s duration; the 10 after them go past its end.
    world.RunFrames(25);
    EXPECT_TRUE(world.FindObject("FallingText"));
    world.RunFrames(10);
    EXPECT_FALSE(world.FindObject("FallingText"));
}

// ---------------------------------------------------------------- tabs

class TabsTest : public FlowTest {
protected:
    // Buttons and elements are matched by their index in the two lists. Every panel starts
    // inactive, so one found active was shown by the group.
    void Build(bool canBeInactive) {
        ASSERT_TRUE(LoadSceneText("Tabs", std::string(R"({"objects": [{"name": "G", "components": [
          {"$type": "Canvas"},
          {"$type": "TabGroup", "_isCanBeInactive": )") +
                                              (canBeInactive ? "true" : "false") + R"(,
           "_tabButtons": [{"ref": "G/B0"}, {"ref": "G/B1"}, {"ref": "G/B2"}],
           "_elements": [{"ref": "G/P0"}, {"ref": "G/P1"}, {"ref": "G/P2"}]}],
          "children": [
            {"name": "B0", "components": [{"$type": "RectTransform"}, {"$type": "Image"}, {"$type": "TabButton"}]},
            {"name": "B1", "components": [{"$type": "RectTransform"}, {"$type": "Image"}, {"$type": "TabButton"}]},
            {"name": "B2", "components": [{"$type": "RectTransform"}, {"$type": "Image"}, {"$type": "TabButton"}]},
            {"name": "P0", "components": [{"$type": "TransformRoot", "_root": {"ref": "G/P0/Panel"}}, {"$type": "TabGroupElement", "_root": {"ref": "G/P0"}}],
             "children": [{"name": "Panel", "active": false}]},
            {"name": "P1", "components": [{"$type": "TransformRoot", "_root": {"ref": "G/P1/Panel"}}, {"$type": "TabGroupElement", "_root": {"ref": "G/P1"}}],
             "children": [{"name": "Panel", "active": false}]},
            {"name": "P2", "components": [{"$type": "TransformRoot", "_root": {"ref": "G/P2/Panel"}}, {"$type": "TabGroupElement", "_root": {"ref": "G/P2"}}],
             "children": [{"name": "Panel", "active": false}]}]}]})"));
        group = world.FindObject("G")->GetComponent<TabGroup>();
        // Gives the group a frame to start, so that its first choice of tab is made before a test
        // looks.
        world.Frame();
    }
    TabButton* Button(int i) {
        return world.FindObject("G/B" + std::to_string(i))->GetComponent<TabButton>();
    }
    // One digit for each panel in order, so "001" means that only the third is shown; comparing
    // the whole string also catches a panel left open.
    std::string Shown() {
        std::string out;
        for (int i = 0; i < 3; ++i)
            out += world.FindObject("G/P" + std::to_string(i) + "/Panel")->ActiveSelf() ? "1" : "0";
        return out;
    }
    TabGroup* group = nullptr;
};

TEST_F(TabsTest, OneTabIsAlwaysSelectedAndShowsOnlyItsPanel) {
    Build(false);
    // The first tab is chosen without a click when the group may not be inactive.
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(group->ActiveTab(), Button(0));
    group->OnTabSelected(Button(2));
    EXPECT_EQ(Shown(), "001");
    group->OnTabSelected(Button(2)); // clicking the selected tab reselects it
    EXPECT_EQ(Shown(), "001");
    EXPECT_TRUE(Button(2)->IsSelected());
    group->ShowNextTab(); // wraps after the last
    EXPECT_EQ(Shown(), "100");
    // Wraps the other way, from the first tab back to the last.
    group->ShowPreviousTab();
    EXPECT_EQ(group->ActiveTab(), Button(2));
}

TEST_F(TabsTest, AGroupThatMayBeInactiveLetsTheSelectedTabBeClickedOff) {
    Build(true);
    // The opposite start to the group above: nothing is chosen until something asks for a tab.
    EXPECT_EQ(group->ActiveTab(), nullptr);
    EXPECT_EQ(Shown(), "000");
    group->ShowPreviousTab(); // no active tab: the first
    EXPECT_EQ(group->ActiveTab(), Button(0));
    EXPECT_EQ(Shown(), "100");
    // Selecting the active tab again clears it here, while the same call in the other kind of
    // group keeps it.
    group->OnTabSelected(Button(0));
    EXPECT_EQ(group->ActiveTab(), nullptr);
    EXPECT_EQ(Shown(), "000");
    EXPECT_FALSE(Button(0)->IsSelected());
}

} // namespace
} // namespace game::test
