// ui.click presses through the routing or says why it cannot; ui.list shows what can be pressed.
#include "ui_fixture.h"

#include <functional>

#include "engine/console/console.h"
#include "engine/console_commands/ui_commands.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

using namespace ui_test;

namespace {

// A screen canvas "Hud" with a button "Play" that counts its clicks.
struct Hud {
    Hud() {
        Screen::SetHeadlessSize(Vec2(540, 960));
        canvas = world.CreateObject("Hud");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        play = MakeButton("Play", {100, 100});
        // The listener holds this Hud's address, so a Hud must stay where it was built and not be
        // copied or moved.
        play->OnClick().AddListener([this] { ++clicks; });
    }
    // The screen size is static and outlives the world, so it is put back for whatever test runs
    // next.
    ~Hud() { Screen::SetHeadlessSize(Screen::REFERENCE_SIZE); }

    // Anchors and pivot are at the bottom-left, so a button covers 300x100 units up and right of
    // position: Play is (100, 100)-(400, 200). Later buttons are later siblings and lie over
    // earlier ones.
    Button* MakeButton(const std::string& name, Vec2 position) {
        GameObject* o = world.CreateObject(name, &canvas->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchors(Vec2(0), Vec2(0));
        rt->SetPivot(Vec2(0));
        rt->SetSizeDelta(Vec2(300, 100));
        rt->SetAnchoredPosition(position);
        o->AddComponent<ui::Image>();
        return o->AddComponent<Button>();
    }
    // Runs the command and the frames of its tap; what the console wrote.
    std::string Run(const std::string& line, bool expectOk) {
        // Capturing starts before the command runs, so the result holds what the command logs as
        // well as what the frames of its tap log.
        LogCapture log;
        EXPECT_EQ(Console::Execute(line), expectOk) << line;
        while (!ScriptedInput::Of(world).IsIdle()) world.Frame();
        std::string all;
        for (auto& l : log.Lines()) all += l.text + "\n";
        return all;
    }

    // Owns the objects that canvas and play point to, so both pointers are good only as long as
    // this Hud lives.
    World world;
    GameObject* canvas;
    Button* play;
    int clicks = 0;
};

// The console's commands are global, so they are reset both before and after each test:
// registration starts from a clean console, and nothing registered here leaks into other tests.
class UiCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Console::ResetForTests();
        RegisterUiCommands();
    }
    void TearDown() override { Console::ResetForTests(); }
};

} // namespace

TEST_F(UiCommandsTest, ClickPressesTheButtonLikeAFinger) {
    Hud hud;
    hud.Run("ui.click Hud/Play", true);
    EXPECT_EQ(hud.clicks, 1);
    hud.Run("ui.click Scene/Hud/Play", true); // with the scene's name first
    EXPECT_EQ(hud.clicks, 2);
}

TEST_F(UiCommandsTest, ClickFailsClearlyWhenTheButtonCannotBePressed) {
    struct Case {
        const char* name;
        const char* path;
        // Spoils a fresh Hud in one way, so that exactly one reason stands between the command and
        // the click.
        std::function<void(Hud&)> arrange;
        // Only a part of the expected output, so the wording around it may change without breaking
        // the case.
        const char* says;
    };
    const Case cases[] = {
        {"missing", "Hud/Nope", [](Hud&) {}, "no object at 'Hud/Nope'"},
        {"covered", "Hud/Play",
         [](Hud& h) {
             // Covers (150, 120)-(450, 220), which includes Play's centre at (250, 150).
             h.MakeButton("Cover", {150, 120});
         },
         "Hud/Play is covered by Hud/Cover"},
        {"not interactable", "Hud/Play", [](Hud& h) { h.play->SetInteractable(false); },
         "Hud/Play is not interactable"},
        {"group not interactable", "Hud/Play",
         [](Hud& h) { h.canvas->AddComponent<CanvasGroup>()->SetInteractable(false); },
         "a group above it is not interactable"},
        {"inactive", "Hud/Play", [](Hud& h) { h.play->gameObject().SetActive(false); },
         "Hud/Play is hidden: it is not active"},
        {"transparent", "Hud/Play",
         [](Hud& h) { h.canvas->AddComponent<CanvasGroup>()->SetAlpha(0); }, "group alpha is 0"},
        {"off screen", "Hud/Play",
         [](Hud& h) {
             // Puts the button at x from -1000 to -700, wholly left of the canvas edge at 0.
             h.play->GetComponent<RectTransform>()->SetAnchoredPosition({-1000, 100});
         },
         "off screen"},
        {"no button", "Hud/Play", [](Hud& h) { h.play->SetEnabled(false); }, "not clickable"},
    };
    for (const Case& c : cases) {
        // A new Hud for each case keeps one arrangement from affecting the next, and the previous
        // world is destroyed before this one is made.
        Hud hud;
        c.arrange(hud);
        std::string out = hud.Run(std::string("ui.click ") + c.path, false);
        EXPECT_NE(out.find(c.says), std::string::npos) << c.name << ": " << out;
        // The message alone is not enough: a refused command must not have pressed the button
        // either.
        EXPECT_EQ(hud.clicks, 0) << c.name;
    }
}

TEST_F(UiCommandsTest, ListShowsVisibleInteractiveElementsWithTheirRectangles) {
    Hud hud;
    hud.MakeButton("Cover", {150, 120});
    // Shares its rectangle with Off below. Being inactive, it must neither be listed nor be
    // reported as covering Off.
    hud.MakeButton("Hidden", {600, 600})->gameObject().SetActive(false);
    hud.MakeButton("Off", {600, 600})->SetInteractable(false);
    std::string out = hud.Run("ui.list", true);
    // The four numbers are the left, bottom, right and top edges in canvas units: (100, 100) plus
    // 300x100 ends at (400, 200). A covered button is still listed, with the reason it cannot be
    // pressed.
    EXPECT_NE(out.find("Hud/Play  [100 100 400 200]  covered by Hud/Cover"), std::string::npos)
        << out;
    EXPECT_NE(out.find("Hud/Cover  [150 120 450 220]"), std::string::npos) << out;
    EXPECT_NE(out.find("Hud/Off  [600 600 900 700]  not interactable"), std::string::npos) << out;
    EXPECT_EQ(out.find("Hidden"), std::string::npos) << out;
}

// The raycasts behind both commands lay the canvases out again; with a world-space canvas in
// the list (health bars, level labels) that used to free the list being walked.
TEST_F(UiCommandsTest, ListAndClickWorkBesideWorldSpaceCanvases) {
    Hud hud;
    // Has no parent and is no part of Hud, so the commands meet a screen canvas and a world-space
    // one side by side.
    GameObject* label = hud.world.CreateObject("Label");
    label->AddComponent<RectTransform>();
    label->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    EXPECT_NE(hud.Run("ui.list", true).find("Hud/Play  [100 100 400 200]"), std::string::npos);
    // Clicking after listing in the same world checks that the first command left the canvases
    // usable for the second.
    hud.Run("ui.click Hud/Play", true);
    EXPECT_EQ(hud.clicks, 1);
}
