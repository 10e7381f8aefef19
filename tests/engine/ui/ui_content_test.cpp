// User-interface components read from a scene file with the authoring names, and an authored
// click list that calls another component of the file.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/screen.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "temp_content.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;
using namespace engine::ui;

namespace {

// One object tree gives each component read by the test its own fields. References are paths from
// the scene root, such as "Hud/Popup/Timer", and they point both ways: Close names its parent
// Popup as a click target, and Sound names its sibling Timer as the graphic it switches. Renaming
// an object here means changing those paths and the lookups in the test too.
constexpr const char* kScene = R"({"objects": [
  {"name": "Hud", "components": [{"$type": "RectTransform"}, {"$type": "Canvas", "sortingOrder": 5}],
   "children": [
     {"name": "Popup", "components": [
        {"$type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -200]},
        {"$type": "CanvasGroup", "alpha": 0.5, "interactable": true, "blocksRaycasts": true}],
      "children": [
        {"name": "Timer", "components": [
           {"$type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
            "sizeDelta": [200, 200], "anchoredPosition": [0, -50]},
           {"$type": "Image", "color": "#ff000080", "type": "Filled", "fillMethod": "Radial360",
            "fillOrigin": 2, "fillAmount": 0.25, "raycastTarget": false}]},
        {"name": "Title", "components": [
           {"$type": "RectTransform"},
           {"$type": "Text", "text": "Счёт", "fontSize": 48, "alignment": "MiddleCenter",
            "fontStyle": "Bold", "horizontalOverflow": "Overflow", "color": [1, 1, 0]}]},
        {"name": "Close", "components": [
           {"$type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "sizeDelta": [300, 100], "anchoredPosition": [50, 50]},
           {"$type": "Image", "sprite": "images/dot.png"},
           {"$type": "Button", "pressedColor": [0.5, 0.5, 0.5],
            "onClick": [{"target": {"ref": "Hud/Popup"}, "component": "CanvasGroup", "method": "SetAlpha", "arg": 1.0}]}]},
        {"name": "Sound", "components": [
           {"$type": "RectTransform"},
           {"$type": "Image"},
           {"$type": "Toggle", "isOn": false, "interactable": false, "graphic": {"ref": "Hud/Popup/Timer"}}]}
      ]}
   ]}
]})";

} // namespace

TEST(UiContent, ComponentsReadTheirAuthoredFieldsAndClickListsCallTheirTargets) {
    TempContent content;
    std::filesystem::create_directories(content.Root() / "images");
    content.Write("scenes/Ui.json", kScene);
    std::string error;
    // The scene names images/dot.png as a sprite, so the file has to exist before the load. It is
    // 2x1 RGBA pixels, one red and one blue. The engine:: prefix is needed because engine::ui has
    // an Image as well and both namespaces are in use.
    ASSERT_TRUE(WritePng(engine::Image{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}},
                         (content.Root() / "images/dot.png").string(), error))
        << error;
    // Half the canvas size in each direction. The rectangles checked below are still in canvas
    // units of 1080x1920, so they also show that layout does not work in raw screen pixels.
    Screen::SetHeadlessSize(Vec2(540, 960));
    World world;
    // Has to be listening before the load, so that a failed load can print the last logged line as
    // its reason.
    LogCapture log;
    Scene* scene = SceneManager::Get().LoadSceneFile("scenes/Ui.json", "Ui");
    ASSERT_NE(scene, nullptr) << (log.Lines().empty() ? "" : log.Lines().back().text);

    GameObject* popup = world.FindObject("Hud/Popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(world.FindObject("Hud")->GetComponent<Canvas>()->SortingOrder(), 5);
    // Stretched anchors make sizeDelta an addition to the parent's size: 1080 - 100 = 980 wide and
    // 1920 - 200 = 1720 high. Centred, that leaves margins of 50 and 100, hence (50, 100) to
    // (1030, 1820).
    EXPECT_EQ(popup->GetComponent<RectTransform>()->CanvasRect(), (Rect{{50, 100}, {1030, 1820}}));
    auto* group = popup->GetComponent<CanvasGroup>();
    EXPECT_EQ(group->Alpha(), 0.5f);

    auto* timer = world.FindObject("Hud/Popup/Timer")->GetComponent<ui::Image>();
    // The hex form carries alpha in its last two digits: 0x80 is 128, so 128/255.
    EXPECT_EQ(timer->GetColor(), (Color{1, 0, 0, 128 / 255.f}));
    EXPECT_EQ(timer->GetType(), ui::Image::Type::Filled);
    EXPECT_EQ(timer->GetFillMethod(), ui::Image::FillMethod::Radial360);
    EXPECT_EQ(timer->FillOrigin(), 2);
    EXPECT_EQ(timer->FillAmount(), 0.25f);
    EXPECT_FALSE(timer->RaycastTarget());
    // Both anchors sit at the middle of Popup's top edge, (540, 1820). The pivot is the element's
    // own top middle and the offset is -50, so the top is at 1770, the bottom at 1570, and the
    // sides are 100 either way from 540.
    EXPECT_EQ(timer->GetComponent<RectTransform>()->CanvasRect(), (Rect{{440, 1570}, {640, 1770}}));

    auto* title = world.FindObject("Hud/Popup/Title")->GetComponent<Text>();
    EXPECT_EQ(title->GetText(), "Счёт");
    EXPECT_EQ(title->FontSize(), 48.f);
    EXPECT_EQ(title->Alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(title->GetFontStyle(), Text::FontStyle::Bold);
    EXPECT_EQ(title->GetHorizontalOverflow(), Text::HorizontalOverflow::Overflow);

    auto* toggle = world.FindObject("Hud/Popup/Sound")->GetComponent<Toggle>();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(toggle->Interactable());
    // Timer's own entry says nothing about being disabled. The state comes from Sound's Toggle,
    // which is authored off and has Timer's image as its graphic.
    EXPECT_FALSE(timer->IsEnabled()) << "the switch's graphic shows only while it is on";

    auto* close = world.FindObject("Hud/Popup/Close")->GetComponent<Button>();
    // The file gives three numbers, so alpha has to come out as 1.
    EXPECT_EQ(close->PressedColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    const Texture* sprite = close->GetComponent<ui::Image>()->Sprite();
    ASSERT_NE(sprite, nullptr) << "the sprite is the PNG asset";
    // 2 is the width of the PNG written above, which ties the sprite to that file.
    EXPECT_EQ(sprite->Width(), 2);
    ScriptedInput::Of(world).Tap({200, 150}); // the Close button's centre, in reference units
    while (!ScriptedInput::Of(world).IsIdle()) world.Frame();
    // The group was authored at 0.5 and checked at that value before the tap, so 1 can be told
    // apart from the starting state.
    EXPECT_EQ(group->Alpha(), 1.f) << "the authored click called CanvasGroup.SetAlpha(1)";
    // The headless size is static and outlives this test's world, so it is put back for the tests
    // that run after it.
    Screen::SetHeadlessSize(Screen::REFERENCE_SIZE);
}
