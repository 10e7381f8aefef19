// The kit popups are built from: sliced (nine-patch) images, clipping masks, and switches whose
// authored calls receive the switch's value.
#include "ui_fixture.h"

#include "engine/core/log.h"
#include "engine/input/scripted_input.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/mesh_builder.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_service.h"
#include "temp_content.h"

#include <algorithm>

using namespace ui_test;

namespace {

// ---------------------------------------------------------------- sliced images

struct SliceCase {
    // Ends up in the test's name, so it must be unique within the suite and made of letters,
    // digits or underscores.
    const char* name;
    Vec2 size;           // the element's size
    float scale;         // canvas units per sprite pixel
    Vec4 expectedCorner; // left, bottom, right, top widths of the corner patches
    size_t patches;      // empty patches are left out
};

class SlicedImage : public ::testing::TestWithParam<SliceCase> {};

// A 64x32 sprite with borders 10 (left), 4 (bottom), 20 (right), 8 (top) pixels.
TEST_P(SlicedImage, CornersKeepTheirSizeAndEdgesStretch) {
    const SliceCase& c = GetParam();
    // Plain white pixels will do, since the checks read the sprite's size and never its colours.
    auto sprite = Texture::FromPixels(64, 32, std::vector<uint8_t>(64 * 32 * 4, 255));
    ui::Image image;
    image.SetSprite(sprite.get());
    image.SetType(ui::Image::Type::Sliced);
    image.SetBorder({10, 4, 20, 8});
    image.SetBorderScale(c.scale);
    Rect rect{{0, 0}, c.size};
    std::vector<ui::Image::Patch> patches = image.SlicedPatches(rect);
    ASSERT_EQ(patches.size(), c.patches);
    // The checks depend on the order of the patches: the bottom-left corner comes first and the
    // top-right one last, also when empty patches have been left out.
    const auto& bottomLeft = patches.front();
    const auto& topRight = patches.back();
    EXPECT_FLOAT_EQ(bottomLeft.rect.Width(), c.expectedCorner.x);
    EXPECT_FLOAT_EQ(bottomLeft.rect.Height(), c.expectedCorner.y);
    EXPECT_FLOAT_EQ(topRight.rect.Width(), c.expectedCorner.z);
    EXPECT_FLOAT_EQ(topRight.rect.Height(), c.expectedCorner.w);
    EXPECT_EQ(topRight.rect.max, c.size);
    // The corners always show the sprite's corners, whatever the size.
    EXPECT_FLOAT_EQ(bottomLeft.uvMin.x, 0);
    // Texture coordinates follow the sprite's own border, not the drawn width. In the TooNarrow
    // case the corner is drawn 5 wide but still shows the full 10 of 64 pixels.
    EXPECT_FLOAT_EQ(bottomLeft.uvMax.x, 10.f / 64);
    // v runs downwards, with 0 at the top of the sprite and 1 at its bottom. The bottom border of
    // 4 pixels therefore spans 1 - 4/32 = 0.875 to 1, and the top border starts at 0.
    EXPECT_FLOAT_EQ(bottomLeft.uvMin.y, 1 - 4.f / 32);
    EXPECT_FLOAT_EQ(bottomLeft.uvMax.y, 1);
    EXPECT_FLOAT_EQ(topRight.uvMin.x, 1 - 20.f / 64);
    EXPECT_FLOAT_EQ(topRight.uvMin.y, 0);
    // Together the patches cover the element once.
    float area = 0;
    // A gap would make the sum too small and an overlap would make it too large. For Small, the
    // centre patch is 64 - 30 = 34 by 32 - 12 = 20 and the other eight make up the rest of 2048.
    for (auto& p : patches) area += p.rect.Width() * p.rect.Height();
    EXPECT_FLOAT_EQ(area, c.size.x * c.size.y);
}

// DoubleScale doubles each border, 10 to 20 and 4 to 8. In TooNarrow the side borders need 30 but
// have 15, so both are halved to 5 and 10. The height of 100 has room for 4 + 8, so those stay,
// and two columns by three rows leave 6 patches.
INSTANTIATE_TEST_SUITE_P(Sizes, SlicedImage,
                         ::testing::Values(SliceCase{"Small", {64, 32}, 1, {10, 4, 20, 8}, 9},
                                           SliceCase{"Wide", {900, 120}, 1, {10, 4, 20, 8}, 9},
                                           SliceCase{"Tall", {100, 700}, 1, {10, 4, 20, 8}, 9},
                                           SliceCase{
                                               "DoubleScale", {400, 400}, 2, {20, 8, 40, 16}, 9},
                                           // narrower than both borders (30): they shrink in
                                           // proportion and the middle column is gone
                                           SliceCase{"TooNarrow", {15, 100}, 1, {5, 4, 10, 8}, 6}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Goes one step further than the patch list and checks the mesh: that patches become triangles,
// are moved by the frame's matrix and share one batch.
TEST(SlicedImageDraw, DrawsNineQuadsInTheFrame) {
    auto sprite = Texture::FromPixels(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255));
    ui::Image image;
    image.SetSprite(sprite.get());
    image.SetType(ui::Image::Type::Sliced);
    image.SetBorder({2, 2, 2, 2});
    CanvasDrawList list;
    MeshBuilder mesh(list);
    GlyphAtlas atlas;
    DrawContext ctx{mesh, atlas, 1.f};
    LayoutFrame frame;
    frame.rect = Rect{{0, 0}, {100, 50}};
    // The third column of the matrix is the translation, so the 100x50 rectangle lands at (10, 20)
    // to (110, 70).
    frame.toCanvas[2] = glm::vec3(10, 20, 1);
    image.Populate(frame, 1.f, ctx);
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, sprite.get());
    // Nine patches of two triangles, with three vertices written out for each triangle and none
    // shared.
    EXPECT_EQ(list.batches[0].vertices.size(), 9u * 6u);
    for (auto& v : list.batches[0].vertices) {
        // The outer vertices lie exactly on the border of this rectangle, so Contains has to count
        // its edges as inside.
        EXPECT_TRUE((Rect{{10, 20}, {110, 70}}).Contains(v.position));
        EXPECT_GE(v.uv.x, 0);
        EXPECT_LE(v.uv.x, 1);
    }
}

// ---------------------------------------------------------------- clipping

TEST(MeshClip, TrianglesAreCutToTheClipWithTheirTextureCoordinates) {
    CanvasDrawList list;
    MeshBuilder mesh(list);
    // Set before the quads are added, because the cutting shows up in the vertices they leave in
    // the list.
    mesh.SetClip(Rect{{0, 0}, {50, 100}});
    // A 100x100 quad, half of it right of the clip.
    const Vec2 corners[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // Matched to the corners by index. u grows from 0 to 1 over the 100 units of width, which is
    // what lets the last loop compare uv.x with x / 100.
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    mesh.AddQuad(nullptr, corners, uvs, Color{1, 1, 1, 1});
    // Wholly outside: dropped.
    const Vec2 away[4] = {{60, 0}, {90, 0}, {90, 10}, {60, 10}};
    mesh.AddQuad(nullptr, away, uvs, Color{1, 1, 1, 1});
    ASSERT_EQ(list.batches.size(), 1u);
    float area = 0;
    const auto& v = list.batches[0].vertices;
    // A cut can leave a varying number of triangles, so the test asks for whole triangles and
    // their total area rather than a fixed vertex count.
    ASSERT_EQ(v.size() % 3, 0u);
    for (size_t i = 0; i < v.size(); i += 3) {
        Vec2 a = v[i + 1].position - v[i].position, b = v[i + 2].position - v[i].position;
        // Half the cross product of two sides is the triangle's area. The absolute value makes the
        // winding irrelevant.
        area += std::abs(a.x * b.y - a.y * b.x) / 2;
    }
    // The part of the quad left of x = 50. If the second quad, at x 60 to 90, had been kept, the
    // sum would be larger.
    EXPECT_NEAR(area, 50 * 100, 1e-3);
    for (auto& vertex : v) {
        EXPECT_LE(vertex.position.x, 50 + 1e-4);
        EXPECT_NEAR(vertex.uv.x, vertex.position.x / 100, 1e-5) << "uv follows the cut";
    }
}

class MaskTest : public UiFixture {};

TEST_F(MaskTest, ElementsUnderAMaskDrawAndTakeThePointerOnlyInsideIt) {
    GameObject* canvas = MakeCanvas();
    // A 400x400 window at the bottom-left with a 400x1200 list inside, sticking out above.
    GameObject* window = Element(canvas, "Window", {{0, 0}, {0, 0}, {0, 0}, {400, 400}, {0, 0}});
    window->AddComponent<RectMask>();
    GameObject* list = Element(window, "List", {{0, 0}, {0, 0}, {0, 0}, {400, 1200}, {0, 0}});
    list->AddComponent<ui::Image>();
    int clicks = 0;
    list->AddComponent<Button>()->OnClick().AddListener([&clicks] { ++clicks; });

    UiService& ui = UiService::Of(world);
    auto canvases = ui.Layout(false);
    ASSERT_FALSE(canvases.empty());
    // Refers into canvases, which therefore has to stay alive while the nodes are searched and
    // read.
    const auto& nodes = canvases[0].nodes;
    auto node = std::find_if(nodes.begin(), nodes.end(),
                             [&](const UiService::Node& n) { return n.object == list; });
    ASSERT_NE(node, nodes.end());
    ASSERT_TRUE(node->clip.has_value());
    ExpectRect(*node->clip, {0, 0}, {400, 400}, "the list is clipped to the window");

    // A tap is played over frames, so the world runs until the script is idle. Without that the
    // click count would be read too early.
    auto tap = [&](Vec2 point) {
        ScriptedInput::Of(world).Tap(point);
        while (!ScriptedInput::Of(world).IsIdle()) world.Frame();
    };
    tap({200, 800}); // on the list, but outside the window
    EXPECT_EQ(clicks, 0);
    tap({200, 200});
    EXPECT_EQ(clicks, 1);

    // The same point that was ignored above now counts, so it was the mask that kept the first tap
    // away.
    window->GetComponent<RectMask>()->SetEnabled(false);
    tap({200, 800});
    EXPECT_EQ(clicks, 2) << "a disabled mask clips nothing";
}

// Outer covers (0, 0) to (400, 400) and Inner (200, 300) to (600, 700), so what they share is
// (200, 300) to (400, 400). Leaf is centred in Inner at (350, 450) to (450, 550), wholly outside
// that overlap, yet it still has a node and its clip is not narrowed to its own rectangle.
TEST_F(MaskTest, NestedMasksClipToTheirOverlap) {
    GameObject* canvas = MakeCanvas();
    GameObject* outer = Element(canvas, "Outer", {{0, 0}, {0, 0}, {0, 0}, {400, 400}, {0, 0}});
    outer->AddComponent<RectMask>();
    GameObject* inner = Element(outer, "Inner", {{0, 0}, {0, 0}, {0, 0}, {400, 400}, {200, 300}});
    inner->AddComponent<RectMask>();
    GameObject* leaf = Element(inner, "Leaf", {});
    auto canvases = UiService::Of(world).Layout(false);
    ASSERT_FALSE(canvases.empty());
    const auto& nodes = canvases[0].nodes;
    auto node = std::find_if(nodes.begin(), nodes.end(),
                             [&](const UiService::Node& n) { return n.object == leaf; });
    ASSERT_NE(node, nodes.end());
    ExpectRect(*node->clip, {200, 300}, {400, 400}, "leaf");
}

// ---------------------------------------------------------------- switches with values

TEST(ToggleValue, CallsWithoutAnArgumentReceiveTheNewValueAndConstantCallsKeepTheirs) {
    TempContent content;
    // Master's two calls differ in "arg" alone. Follower starts on and Fixed starts off, each the
    // opposite of what the first switch should leave, so a call that never arrives fails the test.
    content.Write("scenes/T.json", R"({"objects": [
      {"name": "C", "components": [{"$type": "RectTransform"}, {"$type": "Canvas"}], "children": [
        {"name": "Master", "components": [{"$type": "RectTransform"}, {"$type": "Toggle", "isOn": true,
          "onValueChanged": [
            {"target": {"ref": "C/Follower"}, "component": "Toggle", "method": "SetIsOn"},
            {"target": {"ref": "C/Fixed"}, "component": "Toggle", "method": "SetIsOn", "arg": true}]}]},
        {"name": "Follower", "components": [{"$type": "RectTransform"}, {"$type": "Toggle", "isOn": true}]},
        {"name": "Fixed", "components": [{"$type": "RectTransform"}, {"$type": "Toggle", "isOn": false}]}
      ]}]})");
    World world;
    LogCapture log;
    ASSERT_NE(SceneManager::Get().LoadSceneFile("scenes/T.json", "T"), nullptr)
        << (log.Lines().empty() ? "" : log.Lines().back().text);
    auto toggle = [&](const char* path) { return world.FindObject(path)->GetComponent<Toggle>(); };
    // Follower has no constant and receives false. Fixed has the constant true and turns on
    // although Master turns off.
    toggle("C/Master")->SetIsOn(false);
    EXPECT_FALSE(toggle("C/Follower")->IsOn());
    EXPECT_TRUE(toggle("C/Fixed")->IsOn());
    // The second direction shows that Follower gets the current value each time and not a fixed
    // one.
    toggle("C/Master")->SetIsOn(true);
    EXPECT_TRUE(toggle("C/Follower")->IsOn());
}

} // namespace
