// The triangles graphics add to a canvas list, checked without a GL context.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/fonts.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/mesh_builder.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

using namespace engine::ui;
using engine::Color;
using engine::Vec2;

namespace {

// Graphics draw through ctx, whose mesh builder appends to list, and the tests then read
// list.batches. The members are declared in the order they depend on each other: mesh needs list,
// and ctx needs both mesh and atlas.
class DrawTest : public ::testing::Test {
protected:
    // A 200x100 element whose frame sits at (50, 50) of the canvas.
    LayoutFrame Frame() const {
        LayoutFrame f;
        f.rect = Rect{{0, 0}, {200, 100}};
        // The third column of the matrix is the translation, so the rectangle lands on (50, 50) to
        // (250, 150) in the canvas.
        f.toCanvas[2] = glm::vec3(50, 50, 1);
        return f;
    }
    Rect Bounds(const engine::DrawBatch2D& batch) const {
        // Starts from the first vertex and not from zero, which would pull the origin into the
        // box. An empty batch makes at(0) throw.
        Rect r{batch.vertices.at(0).position, batch.vertices.at(0).position};
        for (auto& v : batch.vertices) {
            r.min = glm::min(r.min, v.position);
            r.max = glm::max(r.max, v.position);
        }
        return r;
    }

    engine::World world;
    engine::CanvasDrawList list;
    MeshBuilder mesh{list};
    GlyphAtlas atlas;
    DrawContext ctx{mesh, atlas, 0.5f};
};

} // namespace

TEST_F(DrawTest, ImageCoversItsRectangleInItsColourTimesTheGroupAlpha) {
    Image image;
    image.SetColor(Color{1, 0.5f, 0.2f, 0.8f});
    image.SetTint(Color{0.5f, 1, 1, 1});
    image.Populate(Frame(), 0.5f, ctx);
    ASSERT_EQ(list.batches.size(), 1u);
    const auto& batch = list.batches[0];
    EXPECT_EQ(batch.texture, nullptr);
    // Two triangles with three vertices each; the shared corners are repeated.
    EXPECT_EQ(batch.vertices.size(), 6u);
    EXPECT_EQ(Bounds(batch), (Rect{{50, 50}, {250, 150}}));
    // Colour and tint multiply per channel, and the group's alpha multiplies the alpha alone: red
    // is 1 * 0.5, and alpha is 0.8 * 1 * 0.5 = 0.4.
    EXPECT_EQ(batch.vertices[0].color, (Color{0.5f, 0.5f, 0.2f, 0.4f}));
    for (auto& v : batch.vertices) // the texture's top-left pixel is at the element's top-left
        EXPECT_EQ(v.uv, Vec2((v.position.x - 50) / 200, 1 - (v.position.y - 50) / 100));
}

TEST_F(DrawTest, FilledImageDrawsOnlyItsFilledPart) {
    Image image;
    image.SetType(Image::Type::Filled);
    image.SetFillAmount(0.5f);
    image.Populate(Frame(), 1, ctx);
    // Half of the 200 units of width remains, from x = 50 to 150, at full height.
    EXPECT_EQ(Bounds(list.batches.at(0)), (Rect{{50, 50}, {150, 150}}));
    // Populate adds to the list, so the first image's batch has to go before the next check.
    list.batches.clear();
    image.SetFillAmount(0);
    image.Populate(Frame(), 1, ctx);
    // An empty fill must not leave even a batch without vertices.
    EXPECT_TRUE(list.batches.empty());
}

TEST_F(DrawTest, NeighboursWithTheSameTextureShareABatch) {
    auto sprite = engine::Texture::FromPixels(1, 1, {255, 255, 255, 255});
    Image a, b, c;
    a.SetSprite(sprite.get());
    b.SetSprite(sprite.get());
    // The order matters: a and b are neighbours with one texture and merge into 12 vertices, while
    // c has no sprite and needs a batch of its own.
    for (Image* i : {&a, &b, &c}) i->Populate(Frame(), 1, ctx);
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].texture, sprite.get());
    EXPECT_EQ(list.batches[0].vertices.size(), 12u);
    EXPECT_EQ(list.batches[1].texture, nullptr);
}

TEST_F(DrawTest, TextDrawsGlyphsFromTheAtlasInsideItsRectangle) {
    Text text;
    text.SetText("Ёлка ёлка"); // one line of about 150 units
    text.SetFontSize(30);
    text.SetColor(Color{1, 1, 0, 1});
    text.Populate(Frame(), 1, ctx);
    ASSERT_EQ(list.batches.size(), 1u);
    const auto& batch = list.batches[0];
    EXPECT_EQ(batch.texture, atlas.GetTexture());
    EXPECT_EQ(batch.vertices.size(), 8u * 6u) << "one quad per letter, none for the space";
    Rect drawn = Bounds(batch);
    // Glyph boxes are whole raster pixels (2 units at half a pixel per unit): allow one.
    const Rect inside{{48, 48}, {252, 152}};
    EXPECT_TRUE(inside.Contains(drawn.min)) << drawn.min.x << "," << drawn.min.y;
    EXPECT_TRUE(inside.Contains(drawn.max)) << drawn.max.x << "," << drawn.max.y;
    // The second word reuses л, к and а, so nine characters take only six entries.
    EXPECT_EQ(atlas.GlyphCount(), 6) << "Ё л к а ё and the space, each once";
}

TEST(GlyphAtlasTest, FullAtlasIsClearedAtTheNextFrameAndRefilled) {
    engine::World world;
    const Font* font = DefaultFont();
    ASSERT_NE(font, nullptr);
    GlyphAtlas atlas(64);
    bool missed = false;
    // Stops at the first letter that finds no room, which leaves the atlas full.
    for (char32_t c = U'А'; c <= U'Я' && !missed; ++c)
        missed = !atlas.Get(*font, font->GlyphIndex(c), 40).present;
    EXPECT_TRUE(missed) << "a 64x64 atlas holds only a few 40 px letters";
    // Capturing begins after the miss, so the message must come from BeginFrame.
    engine::LogCapture log;
    atlas.BeginFrame();
    EXPECT_TRUE(log.Contains("glyph atlas full"));
    EXPECT_EQ(atlas.GlyphCount(), 0);
    // The same size of letter fits again once the atlas has been emptied.
    EXPECT_TRUE(atlas.Get(*font, font->GlyphIndex(U'Я'), 40).present);
}
