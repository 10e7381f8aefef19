/*
 * Text is decoded to codepoints, mapped once to glyph indices, split at newlines into paragraphs
 * and broken into lines, and only then placed as pen positions. Placing has to wait for the full
 * list of lines, because middle and lower alignment depend on the total height. The working
 * vectors belong to the thread and are shared by its layouts, so Layout must not be entered again
 * while it runs on the same thread.
 */
#include "engine/ui/text_layout.h"

#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

struct Line {
    size_t begin, end; // codepoint range, trailing spaces excluded
    float width;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Glyph indices are stored one per codepoint, so an index into the text is also an index here. The
// storage is borrowed from the caller and refilled by the constructor, so only one Measurer can
// use it at a time.
class Measurer {
public:
    Measurer(const Font& font, std::u32string_view text, float size, std::vector<int>& glyphs)
        : _font(font), _size(size), _glyphs(glyphs) {
        _glyphs.clear();
        for (char32_t c : text) _glyphs.push_back(font.GlyphIndex(c));
    }
    int Glyph(size_t i) const { return _glyphs[i]; }
    // Pen advance of character i after character `previous` on the same line (or none).
    float Step(size_t i, std::ptrdiff_t previous) const {
        float kern =
            previous >= 0 ? _font.Kerning(_glyphs[size_t(previous)], _glyphs[i], _size) : 0.f;
        return kern + _font.Advance(_glyphs[i], _size);
    }
    float Width(size_t begin, size_t end) const {
        float w = 0;
        // The first character takes no kerning, since its left neighbour is on another line. A
        // width therefore belongs to a given line start and is not the difference of two running
        // totals.
        for (size_t i = begin; i < end; ++i) w += Step(i, i > begin ? std::ptrdiff_t(i - 1) : -1);
        return w;
    }

private:
    const Font& _font;
    float _size;
    std::vector<int>& _glyphs;
};

// Working storage of one layout, kept by each thread between layouts.
struct Scratch {
    std::u32string text;
    std::vector<int> glyphs;
    std::vector<Line> lines;
};
thread_local Scratch scratch;

void Layout(const Font& font, std::u32string_view text, const Rect& rect, const TextStyle& style,
            TextLayout& layout);

size_t TrimEnd(std::u32string_view text, size_t begin, size_t end) {
    while (end > begin && IsSpace(text[end - 1])) --end;
    return end;
}

// Greedy breaking of one paragraph [begin, end).
void BreakParagraph(std::u32string_view text, const Measurer& m, size_t begin, size_t end,
                    float maxWidth, bool wrap, std::vector<Line>& out) {
    size_t lineStart = begin;
    while (true) {
        float width = 0;
        size_t breakAt = std::u32string_view::npos; // index of the last space on this line
        size_t i = lineStart;
        for (; i < end; ++i) {
            float next = width + m.Step(i, i > lineStart ? std::ptrdiff_t(i - 1) : -1);
            // The tolerance keeps text that fits exactly from wrapping through rounding. Requiring
            // i > lineStart puts at least one character on each line; without it a rectangle
            // narrower than a glyph would loop forever. Spaces may run past the edge because they
            // are trimmed afterwards.
            if (wrap && next > maxWidth + 1e-3f && i > lineStart && !IsSpace(text[i])) break;
            if (IsSpace(text[i])) breakAt = i;
            width = next;
        }
        // An empty paragraph also comes here and adds an empty line, so a blank line in the text
        // keeps its height.
        if (i >= end) {
            size_t e = TrimEnd(text, lineStart, end);
            out.push_back(Line{lineStart, e, m.Width(lineStart, e)});
            return;
        }
        // Breaks at the last space, or inside the word if the line has none. For "aa bb" with
        // characters 10 wide and a width of 40, the second b would reach 50, so the line ends at
        // the space (index 2) with width 20 and the next one starts at index 3.
        size_t lineEnd = breakAt != std::u32string_view::npos ? breakAt : i;
        size_t e = TrimEnd(text, lineStart, lineEnd);
        out.push_back(Line{lineStart, e, m.Width(lineStart, e)});
        lineStart = lineEnd;
        while (lineStart < end && IsSpace(text[lineStart])) ++lineStart;
        if (lineStart >= end) return;
    }
}

// Both depend on the order of TextAnchor, three columns to a row: LowerCenter is 7, so column 1
// and row 2.
int Column(TextAnchor a) { return int(a) % 3; } // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return int(a) / 3; }    // 0 upper, 1 middle, 2 lower

} // namespace

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    DecodeUtf8(s, out);
    return out;
}

void DecodeUtf8(std::string_view s, std::u32string& out) {
    static constexpr char32_t MIN_OF_LENGTH[4] = {0, 0x80, 0x800, 0x10000}; // overlong below
    out.clear();
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80             ? 0
                    : (c & 0xE0) == 0xC0 ? 1
                    : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 ? 3
                                         : -1;
        // Checks that the whole sequence lies inside the string before its bytes are read. One cut
        // short at the end gives a U+FFFD for each of its bytes.
        bool ok = extra >= 0 && i + size_t(extra) < s.size();
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three further bytes. E2 82 AC gives 2, then 0x82, then 0x20AC. The max avoids a negative
        // shift for an invalid lead.
        char32_t cp = extra == 0 ? c : c & (0x3F >> std::max(extra, 0));
        for (int k = 1; ok && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(s[i + size_t(k)]);
            ok = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Testing ok first keeps an extra of -1 from indexing the table. Overlong forms,
        // surrogates and values above 0x10FFFF are refused.
        ok = ok && cp >= MIN_OF_LENGTH[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(ok ? cp : U'\uFFFD');
        // After an error only one byte is skipped, so a valid character right after a broken lead
        // byte is still read.
        i += ok ? size_t(extra) + 1 : 1;
    }
}

TextLayout LayoutText(const Font& font, std::u32string_view text, const Rect& rect,
                      const TextStyle& style) {
    TextLayout layout;
    Layout(font, text, rect, style, layout);
    return layout;
}

void LayoutText(const Font& font, std::string_view utf8, const Rect& rect, const TextStyle& style,
                TextLayout& out) {
    std::u32string text = std::move(scratch.text); // held apart: Layout uses the rest
    DecodeUtf8(utf8, text);
    Layout(font, text, rect, style, out);
    // Handed back so that the next call reuses its capacity.
    scratch.text = std::move(text);
}

namespace {

void Layout(const Font& font, std::u32string_view text, const Rect& rect, const TextStyle& style,
            TextLayout& layout) {
    // Cleared, not replaced, to keep the capacity; the early returns below then leave a valid
    // empty layout.
    layout.glyphs.clear();
    layout.lines = 0;
    layout.width = 0;
    layout.height = 0;
    float size = style.fontSize;
    if (size <= 0) return;
    Measurer m(font, text, size, scratch.glyphs);

    std::vector<Line>& lines = scratch.lines;
    lines.clear();
    size_t start = 0;
    // The extra pass at i == size closes the last paragraph. Empty text therefore has one empty
    // line, and text ending in a newline has an empty last line.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != U'\n') continue;
        BreakParagraph(text, m, start, i, rect.Width(), style.wrap, lines);
        start = i + 1;
    }

    float ascent = font.Ascent(size), descent = font.Descent(size);
    float lineHeight = font.LineHeight(size) * style.lineSpacing;
    if (style.truncate) {
        float room = rect.Height() - (ascent + descent);
        // The first line needs ascent + descent and each further one a line height. With 24, 30
        // and a rectangle 90 high, room is 66 and fit is 2 + 1 = 3 lines, 84 high. If even one
        // line does not fit, none is kept. The inner max prevents a division by zero when the line
        // spacing is 0.
        size_t fit = room < -1e-3f
                         ? 0
                         : size_t(std::floor((room + 1e-3f) / std::max(lineHeight, 1e-3f))) + 1;
        if (lines.size() > fit) lines.resize(fit);
    }
    if (lines.empty()) return;

    float height = float(lines.size() - 1) * lineHeight + ascent + descent;
    // Y grows upwards, so lines go down from top. Text taller than the rectangle runs out below
    // when upper-aligned, at both ends when middle-aligned and above when lower-aligned.
    float top = Row(style.alignment) == 0   ? rect.max.y
                : Row(style.alignment) == 1 ? rect.Center().y + height * 0.5f
                                            : rect.min.y + height;
    float baseline = top - ascent;
    for (const Line& line : lines) {
        // The width leaves out trailing spaces, so right-aligned lines end at their last visible
        // character.
        float x = Column(style.alignment) == 0   ? rect.min.x
                  : Column(style.alignment) == 1 ? rect.Center().x - line.width * 0.5f
                                                 : rect.max.x - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            // Must add the same kerning and advances as Measurer::Step, or centred and
            // right-aligned lines would not match the width they were placed by.
            x += i > line.begin ? font.Kerning(m.Glyph(i - 1), m.Glyph(i), size) : 0.f;
            if (text[i] != U'\r')
                layout.glyphs.push_back(PlacedGlyph{m.Glyph(i), Vec2(x, baseline)});
            x += font.Advance(m.Glyph(i), size);
        }
        layout.width = std::max(layout.width, line.width);
        baseline -= lineHeight;
    }
    // Counts only the lines left after truncation, as do the width and height.
    layout.lines = int(lines.size());
    layout.height = height;
}

} // namespace

} // namespace engine::ui
