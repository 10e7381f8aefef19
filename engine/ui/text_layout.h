// Text layout: UTF-8 decoding, line breaking at spaces (or inside words longer than a line),
// alignment and vertical truncation, in canvas units, with no drawing (works headless).
#pragma once
#include "engine/ui/rect.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextStyle {
    float fontSize = 36.f; // em height in canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;        // break lines at the rectangle's width
    bool truncate = true;    // drop lines that do not fit the rectangle's height
    float lineSpacing = 1.f; // times the font's line height
    bool operator==(const TextStyle&) const = default;
};

struct PlacedGlyph {
    int glyph;
    Vec2 pen; // baseline origin
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    int lines = 0;
    float width = 0;  // the longest line
    float height = 0; // from the first line's top to the last line's bottom
};

// Invalid sequences read as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
void DecodeUtf8(std::string_view text, std::u32string& out);

TextLayout LayoutText(const Font& font, std::u32string_view text, const Rect& rect,
                      const TextStyle& style);
// The same into `out`, whose storage (and the working storage of this thread) is reused: a text
// that changes every frame, such as a counter, lays out without allocating once warm.
void LayoutText(const Font& font, std::string_view utf8, const Rect& rect, const TextStyle& style,
                TextLayout& out);

} // namespace engine::ui
