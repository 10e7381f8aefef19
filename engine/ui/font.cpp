/*
 * Turns TrueType bytes into Font assets and answers metric, kerning and bitmap queries through
 * stb_truetype. The .ttf loader goes through FromFile to FromMemory, which parses the bytes once
 * and caches the vertical metrics in unscaled font units. Each later query multiplies font units
 * by Scale for the requested size, so one Font serves all sizes.
 */
#include "engine/ui/font.h"

#include "engine/assets/assets.h"
#include "engine/assets/content.h"

#include <stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>

namespace engine::ui {
namespace {
std::atomic<uint64_t> g_nextFontId{1};

// The lambda runs during static initialisation for its side effect; the bool only gives it a
// variable to initialise.
[[maybe_unused]] const bool g_ttfLoader = [] {
    Assets::RegisterLoader(
        ".ttf", [](const std::string& path, std::string& error) -> std::shared_ptr<Asset> {
            return Font::FromFile(Content::FullPath(path).string(), error);
        });
    return true;
}();
} // namespace

// Fonts come from font files, never from JSON fields.
MA_REGISTER_ABSTRACT(Font, engine::Asset)
void Font::Reflect(reflect::TypeBuilder<Font>&) {}

// The atomic counter hands out a fresh id even when fonts are created on several threads, and ids
// are not reused after a font is destroyed, unlike addresses.
Font::Font() : _info(std::make_unique<stbtt_fontinfo>()), _id(g_nextFontId++) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::FromMemory(std::vector<uint8_t> bytes, std::string name,
                                       std::string& error) {
    std::unique_ptr<Font> font(new Font());
    // The bytes must be in their final home before stbtt_InitFont: stb_truetype keeps the pointer
    // rather than a copy, so _data may not be resized or replaced while _info is in use.
    font->_data = std::move(bytes);
    font->SetName(std::move(name));
    const unsigned char* data = font->_data.data();
    // A buffer shorter than 12 bytes gets -1 without being read, and so takes the same error path
    // as an unrecognised format.
    int offset = font->_data.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(font->_info.get(), data, offset)) {
        error = font->Name() + ": not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(font->_info.get(), &font->_ascent, &font->_descent, &font->_lineGap);
    return font;
}

std::unique_ptr<Font> Font::FromFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot read the font file";
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    return FromMemory(std::move(bytes), path, error);
}

float Font::Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(_info.get(), size); }

int Font::GlyphIndex(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(_info.get(), int(codepoint));
}

float Font::Ascent(float size) const { return float(_ascent) * Scale(size); }
// stb_truetype reports the descent as negative below the baseline, so it is negated here;
// LineHeight subtracts it for the same reason, e.g. 900 - (-200) + 0 = 1100 units.
float Font::Descent(float size) const { return float(-_descent) * Scale(size); }
float Font::LineHeight(float size) const {
    return float(_ascent - _descent + _lineGap) * Scale(size);
}

float Font::Advance(int glyph, float size) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(_info.get(), glyph, &advance, &bearing);
    return float(advance) * Scale(size);
}

float Font::Kerning(int left, int right, float size) const {
    return float(stbtt_GetGlyphKernAdvance(_info.get(), left, right)) * Scale(size);
}

Font::Bitmap Font::Rasterize(int glyph, float pixelSize) const {
    float scale = Scale(pixelSize);
    int x0, y0, x1, y1;
    // The box is in pixels relative to the pen with y growing downwards, so y0 is negative for a
    // glyph that rises above the baseline.
    stbtt_GetGlyphBitmapBox(_info.get(), glyph, scale, scale, &x0, &y0, &x1, &y1);
    Bitmap b;
    b.width = std::max(0, x1 - x0);
    b.height = std::max(0, y1 - y0);
    b.left = x0;
    b.top = y0;
    b.coverage.assign(size_t(b.width) * size_t(b.height), 0);
    if (b.width > 0 && b.height > 0)
        stbtt_MakeGlyphBitmap(_info.get(), b.coverage.data(), b.width, b.height, b.width, scale,
                              scale, glyph);
    return b;
}

} // namespace engine::ui
