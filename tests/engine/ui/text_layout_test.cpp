// Text decoding and layout with the shipped font (Cyrillic included).
#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/font.h"
#include "engine/ui/fonts.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {

// Checks UTF-8 decoding, line breaking, alignment, truncation and the choice of font, using the
// real default font. Layout() decodes a string and lays it out in a rectangle, and Lines() turns
// the placed glyphs back into one extent per line, so tests can judge where glyphs landed as well
// as the totals. Expected positions come from the font's own metrics where they depend on it, so
// few numbers are tied to the face. The font lives in the world's asset cache, so clearing that
// cache ends the life of fetched fonts.
class TextLayoutTest : public ::testing::Test {
protected:
    // A fatal check in SetUp keeps the test body from running, so the tests can dereference font
    // without checking it.
    void SetUp() override { ASSERT_NE(font, nullptr) << "content/fonts/DejaVuSans.ttf"; }

    TextLayout Layout(const std::string& text, Rect rect, TextStyle style = {}) {
        return LayoutText(*font, DecodeUtf8(text), rect, style);
    }
    // Each line's extent: baseline y -> [leftmost pen, rightmost pen + advance].
    std::map<float, std::pair<float, float>> Lines(const TextLayout& l, float size) {
        // Glyphs of one line share exactly the same pen height, which is why a float can serve as
        // the key. As y grows upwards, the map runs from the bottom line to the top one.
        std::map<float, std::pair<float, float>> lines;
        for (const PlacedGlyph& g : l.glyphs) {
            // The first glyph of a line opens the extent at its own pen; for later glyphs nothing
            // is inserted and the entry found is widened.
            auto [it, added] = lines.try_emplace(g.pen.y, g.pen.x, g.pen.x);
            it->second.first = std::min(it->second.first, g.pen.x);
            // The right edge is where the next pen would stand, not the edge of the ink, so it can
            // be compared with the layout's width.
            it->second.second = std::max(it->second.second, g.pen.x + font->Advance(g.glyph, size));
        }
        return lines;
    }

    // Must stay above font: members are initialised in this order, and the font is held by this
    // world's asset cache.
    World world;
    const Font* font = DefaultFont();
};

} // namespace

TEST(Utf8, DecodesCyrillicAndReplacesBrokenSequences) {
    EXPECT_EQ(DecodeUtf8("Жук ё"), (std::u32string{U'Ж', U'у', U'к', U' ', U'ё'}));
    // The literal is split because a hex escape takes as many hex digits as follow, so an unsplit
    // b would become part of it.
    EXPECT_EQ(DecodeUtf8("a\xff"
                         "b"),
              (std::u32string{U'a', U'\uFFFD', U'b'}));
    // This lead byte promises one more byte, and the string ends before it.
    EXPECT_EQ(DecodeUtf8("\xd0"), std::u32string{U'\uFFFD'}) << "cut short";
    // The two bytes would spell '/' in a longer form than needed. They are refused one by one,
    // hence two replacement characters.
    EXPECT_EQ(DecodeUtf8("\xc0\xaf"), (std::u32string{U'\uFFFD', U'\uFFFD'})) << "overlong";
    // Four bytes become a single char32_t, not a surrogate pair.
    EXPECT_EQ(DecodeUtf8("\xf0\x9f\x98\x80"), std::u32string{U'\U0001F600'});
}

TEST_F(TextLayoutTest, FontHasCyrillicGlyphs) {
    // Index 0 is the glyph a font shows for characters it lacks. The space and the punctuation are
    // checked too.
    for (char32_t c : DecodeUtf8("Привет, мир! Ёж")) EXPECT_NE(font->GlyphIndex(c), 0) << int(c);
    EXPECT_NE(DefaultFont(true), font) << "bold is its own face";
}

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidthAndNewlinesBreakLines) {
    const Rect rect{{0, 0}, {300, 1000}};
    TextStyle style;
    style.fontSize = 40;
    TextLayout l = Layout("привет мир привет мир привет мир", rect, style);
    EXPECT_GT(l.lines, 1);
    // The rectangle starts at x 0, so a line's right edge is also its width. The small margin
    // allows for float rounding.
    for (auto& [baseline, extent] : Lines(l, 40)) EXPECT_LE(extent.second, 300.f + 1e-3f);
    // The text has 32 characters and each break drops one space, so three lines would hold 30
    // glyphs. Spaces inside a line still count as glyphs.
    EXPECT_EQ(l.glyphs.size(), 32u - size_t(l.lines - 1))
        << "the spaces where lines break are dropped";

    style.wrap = false;
    TextLayout one = Layout("привет мир привет мир привет мир", rect, style);
    EXPECT_EQ(one.lines, 1);
    EXPECT_GT(one.width, 300.f);

    // Wrapping is still off, so only the newlines break lines. The empty line between b and c
    // counts as well: a, b, empty, c.
    EXPECT_EQ(Layout("a\nb\n\nc", rect, style).lines, 4);
}

TEST_F(TextLayoutTest, WordLongerThanTheLineIsBrokenInside) {
    TextStyle style;
    style.fontSize = 40;
    // There is no space to break at, so the width limit can be kept only by breaking between
    // letters.
    TextLayout l = Layout("ооооооооооооооооооо", Rect{{0, 0}, {100, 1000}}, style);
    EXPECT_GT(l.lines, 2);
    EXPECT_LE(l.width, 100.f + 1e-3f);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRectangle) {
    const Rect rect{{100, 100}, {700, 500}};
    TextStyle style;
    style.fontSize = 50;
    struct Case {
        TextAnchor anchor;
        int column; // 0 left, 1 centre, 2 right
        int row;    // 0 top, 1 middle, 2 bottom
    };
    // Going down the diagonal covers each column and each row once in three cases.
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},
                          {TextAnchor::MiddleCenter, 1, 1},
                          {TextAnchor::LowerRight, 2, 2}};
    for (const Case& c : cases) {
        style.alignment = c.anchor;
        TextLayout l = Layout("Счёт 42", rect, style);
        auto lines = Lines(l, 50);
        // Fatal, because the next line dereferences the first entry.
        ASSERT_EQ(lines.size(), 1u);
        auto [baseline, extent] = *lines.begin();
        float left = extent.first, right = extent.second;
        // The block's edges are rebuilt from the baseline: ascent above it, descent below it. With
        // a single line these are the edges of the whole block. The rectangle's centre, used for
        // the middle case, is (400, 300).
        float top = baseline + font->Ascent(50), bottom = baseline - font->Descent(50);
        if (c.column == 0) {
            EXPECT_NEAR(left, 100.f, 1e-3f);
        }
        if (c.column == 1) {
            EXPECT_NEAR((left + right) / 2, 400.f, 1e-2f);
        }
        if (c.column == 2) {
            EXPECT_NEAR(right, 700.f, 1e-2f);
        }
        if (c.row == 0) {
            EXPECT_NEAR(top, 500.f, 1e-3f);
        }
        if (c.row == 1) {
            EXPECT_NEAR((top + bottom) / 2, 300.f, 1e-2f);
        }
        if (c.row == 2) {
            EXPECT_NEAR(bottom, 100.f, 1e-2f);
        }
    }
}

// A layout into kept storage (a text that changes every frame) holds nothing of the last one.
TEST_F(TextLayoutTest, LayingOutIntoKeptStorageMatchesAFreshLayout) {
    const Rect rect{{0, 0}, {300, 1000}};
    TextLayout kept;
    // Starts with a layout of several lines, so any glyph, width or line count left behind would
    // show against the shorter texts that follow.
    LayoutText(*font, "привет мир привет мир привет мир", rect, {}, kept);
    ASSERT_GT(kept.lines, 1);
    for (const char* text : {"42", "", "Ёж\nёж"}) {
        LayoutText(*font, text, rect, {}, kept);
        TextLayout fresh = Layout(text, rect);
        EXPECT_EQ(kept.lines, fresh.lines) << text;
        EXPECT_EQ(kept.width, fresh.width) << text;
        EXPECT_EQ(kept.height, fresh.height) << text;
        // Fatal, because the loop below indexes both lists by the length of the first.
        ASSERT_EQ(kept.glyphs.size(), fresh.glyphs.size()) << text;
        for (size_t i = 0; i < kept.glyphs.size(); ++i) {
            EXPECT_EQ(kept.glyphs[i].glyph, fresh.glyphs[i].glyph);
            EXPECT_EQ(kept.glyphs[i].pen, fresh.glyphs[i].pen);
        }
    }
}

// A text keeps the font it resolved until its path or style changes, or the font is unloaded.
TEST_F(TextLayoutTest, TextsFontFollowsItsPathStyleAndTheAssetCache) {
    auto* text = world.CreateObject("label")->AddComponent<Text>();
    EXPECT_EQ(text->GetFont(), font);
    text->SetFontStyle(Text::FontStyle::Bold);
    EXPECT_EQ(text->GetFont(), DefaultFont(true));
    // The style is still bold here, so getting the regular face shows that the path wins.
    text->SetFontPath(DEFAULT_FONT);
    EXPECT_EQ(text->GetFont(), font) << "a path names the face, whatever the style";
    // In place before the path changes, so the message is caught whether the font is looked up at
    // once or on the next GetFont().
    LogCapture log;
    text->SetFontPath("fonts/Missing.ttf");
    EXPECT_EQ(text->GetFont(), font) << "the default font stands in";
    EXPECT_TRUE(log.Contains("fonts/Missing.ttf: no such file"));

    text->SetFontPath(DEFAULT_BOLD_FONT);
    // This also makes the text resolve and keep the bold font, so that clearing the cache really
    // takes away a font in use.
    ASSERT_EQ(text->GetFont(), DefaultFont(true));
    world.GetService<AssetCache>().Clear(); // the fonts are gone: no dangling font is used
    const Font* reloaded = DefaultFont(true);
    EXPECT_EQ(text->GetFont(), reloaded);
    EXPECT_EQ(reloaded->Name(), "DejaVuSans-Bold");
}

TEST_F(TextLayoutTest, TruncationKeepsTheLinesThatFitTheHeight) {
    TextStyle style;
    style.fontSize = 40;
    // Two lines need one step between baselines plus the ascent of the first and the descent of
    // the last, which need not equal twice the line height. The extra 1 below is slack for
    // rounding.
    float twoLines = font->LineHeight(40) + font->Ascent(40) + font->Descent(40);
    const Rect rect{{0, 0}, {1000, twoLines + 1}};
    EXPECT_EQ(Layout("1\n2\n3\n4", rect, style).lines, 2);
    style.truncate = false;
    EXPECT_EQ(Layout("1\n2\n3\n4", rect, style).lines, 4);
    style.truncate = true;
    // A height of 5 is far below a line at size 40, so the layout comes back with no lines instead
    // of a clipped one.
    EXPECT_EQ(Layout("1", Rect{{0, 0}, {1000, 5}}, style).lines, 0) << "not even one line fits";
}
