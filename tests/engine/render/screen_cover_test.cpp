// A frame under an opaque full-screen rectangle leaves out what the rectangle hides: which
// rectangles count as covering, and what the frame keeps.
#include "engine/render/frame_builder.h"

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "render_test_world.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

constexpr Color OPAQUE{0.1f, 0.1f, 0.2f, 1};

// Two triangles in the order the interface writes a quad: (0,1,2) and (0,2,3), corners
// counter-clockwise from the bottom-left, in reference units.
void AddQuad(DrawBatch2D& batch, Vec2 low, Vec2 high, Color color) {
    Vertex2D v[4] = {{low, {}, color},
                     {{high.x, low.y}, {}, color},
                     {high, {}, color},
                     {{low.x, high.y}, {}, color}};
    batch.vertices.insert(batch.vertices.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

// Each frame has a camera and a mesh in view.
class ScreenCoverTest : public RenderWorld {
protected:
    void SetUp() override {
        AddCamera();
        AddMesh(PrimitiveType::Cube, {0, 0, 0}, {1, 0, 0, 1});
    }
    RenderFrame Build(const std::vector<CanvasDrawList>& canvases) {
        RenderFrame frame;
        builder.Build(Renderer::Of(world), canvases, Screen::Size(), frame);
        return frame;
    }
    // Whether a frame of one screen canvas holding the batch leaves out the scene.
    bool Covers(const DrawBatch2D& batch) {
        std::vector<CanvasDrawList> canvases(1);
        canvases[0].batches.push_back(batch);
        return Build(canvases).groups.empty();
    }
    FrameBuilder builder;
    const Vec2 screen = Screen::REFERENCE_SIZE;
};

TEST_F(ScreenCoverTest, OnlyAnOpaquePlainRectangleOverTheWholeScreenCovers) {
    auto texture = Texture::FromPixels(1, 1, {255, 255, 255, 255});
    struct Case {
        const char* what;
        Vec2 low, high;
        Color color;
        const Texture* texture;
        bool covers;
    } cases[] = {
        {"the screen exactly", {0, 0}, screen, OPAQUE, nullptr, true},
        {"past every edge", {-40, -40}, screen + Vec2(40), OPAQUE, nullptr, true},
        {"one unit short of the right edge", {0, 0}, screen - Vec2(1, 0), OPAQUE, nullptr, false},
        {"one unit short of the bottom edge", {0, 1}, screen, OPAQUE, nullptr, false},
        {"nearly opaque", {0, 0}, screen, Color{0.1f, 0.1f, 0.2f, 0.99f}, nullptr, false},
        {"textured (texels may be transparent)", {0, 0}, screen, OPAQUE, texture.get(), false},
    };
    for (const Case& c : cases) {
        DrawBatch2D batch;
        batch.texture = c.texture;
        AddQuad(batch, c.low, c.high, c.color);
        EXPECT_EQ(Covers(batch), c.covers) << c.what;
    }
}

// Triangles on the screen's corners that are not the two halves of it leave part of it open.
TEST_F(ScreenCoverTest, TrianglesOnTheCornersCoverOnlyAsTheTwoHalvesOfTheScreen) {
    const Vec2 bl{0, 0}, br{screen.x, 0}, tr = screen, tl{0, screen.y};
    auto batch = [](std::initializer_list<Vec2> points) {
        DrawBatch2D b;
        for (Vec2 p : points) b.vertices.push_back({p, {}, OPAQUE});
        return b;
    };
    EXPECT_TRUE(Covers(batch({bl, br, tr, bl, tr, tl})));  // halves along bl-tr
    EXPECT_TRUE(Covers(batch({br, tr, tl, br, tl, bl})));  // halves along br-tl
    EXPECT_FALSE(Covers(batch({bl, br, tr, bl, br, tr}))); // the same half twice
    EXPECT_FALSE(Covers(batch({bl, br, tr, bl, br, tl}))); // two sharing the bottom edge
    EXPECT_TRUE(
        Covers(batch({{5, 5}, {9, 5}, {9, 9}, bl, br, tr, bl, tr, tl}))); // after a triangle
}

// What the cover hides goes (the scene, world canvases, screen canvases and batches before it);
// the cover and everything after it stay, in order.
TEST_F(ScreenCoverTest, TheFrameKeepsTheCoverAndWhatIsDrawnAfterIt) {
    std::vector<CanvasDrawList> canvases(4);
    canvases[0].worldSpace = true;
    canvases[1].sortOrder = 0; // under the cover
    AddQuad(canvases[1].AddBatch(nullptr), {0, 0}, screen, OPAQUE);
    canvases[2].sortOrder = 5; // holds the cover, over a batch it hides, under a logo
    AddQuad(canvases[2].AddBatch(nullptr), {100, 100}, {200, 200}, {0, 1, 0, 1});
    auto logo = Texture::FromPixels(1, 1, {255, 255, 255, 255});
    AddQuad(canvases[2].AddBatch(logo.get()), {0, 0}, {10, 10}, OPAQUE);
    AddQuad(canvases[2].AddBatch(nullptr), {0, 0}, screen, OPAQUE);
    AddQuad(canvases[2].AddBatch(logo.get()), {300, 300}, {400, 400}, OPAQUE);
    canvases[3].sortOrder = 9; // above it all
    RenderFrame frame = Build(canvases);
    EXPECT_TRUE(frame.groups.empty());
    EXPECT_TRUE(frame.instances.empty());
    EXPECT_EQ(frame.meshCount, 0);
    EXPECT_TRUE(frame.worldCanvases.empty());
    ASSERT_EQ(frame.screenCanvases.size(), 2u);
    EXPECT_EQ(frame.screenCanvases[0].list, &canvases[2]);
    EXPECT_EQ(frame.screenCanvases[0].firstBatch, 2u);
    EXPECT_EQ(frame.screenCanvases[1].list, &canvases[3]);
    EXPECT_EQ(frame.screenCanvases[1].firstBatch, 0u);
}

TEST_F(ScreenCoverTest, AFrameWithoutACoverKeepsEverything) {
    std::vector<CanvasDrawList> canvases(2);
    AddQuad(canvases[0].AddBatch(nullptr), {0, 0}, screen, Color{0, 0, 0, 0.5f});
    AddQuad(canvases[1].AddBatch(nullptr), {0, 0}, {540, 1920}, OPAQUE);
    RenderFrame frame = Build(canvases);
    EXPECT_EQ(frame.meshCount, 1);
    EXPECT_FALSE(frame.groups.empty());
    ASSERT_EQ(frame.screenCanvases.size(), 2u);
    EXPECT_EQ(frame.screenCanvases[0].firstBatch, 0u);
}

} // namespace
} // namespace engine::test
