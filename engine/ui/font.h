// Font: a TrueType font (stb_truetype) for the user interface: metrics and kerning at any size,
// and glyph rasterisation for the glyph atlas. Sizes are em heights, in canvas units for
// metrics and in pixels for rasterising. Loaded as an asset from .ttf content files.
#pragma once
#include "engine/assets/asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace engine::ui {

class Font final : public Asset {
    MA_TYPE(Font)

    ~Font() override;
    // nullptr, with the reason in `error`, when the bytes are not a usable TrueType font.
    static std::unique_ptr<Font> FromMemory(std::vector<uint8_t> bytes, std::string name,
                                            std::string& error);
    static std::unique_ptr<Font> FromFile(const std::string& path, std::string& error);

    // Distinct for every font made in the process (atlas keys).
    uint64_t Id() const { return _id; }

    int GlyphIndex(char32_t codepoint) const; // 0 (the missing-glyph box) when absent
    float Ascent(float size) const;           // above the baseline
    float Descent(float size) const;          // below the baseline, positive
    float LineHeight(float size) const;       // baseline to baseline
    float Advance(int glyph, float size) const;
    float Kerning(int left, int right, float size) const;

    struct Bitmap {
        int width = 0;
        int height = 0;
        int left = 0; // top-left pixel relative to the pen, in pixels, +Y down
        int top = 0;
        std::vector<uint8_t> coverage; // width * height
    };
    Bitmap Rasterize(int glyph, float pixelSize) const;

private:
    Font();
    float Scale(float size) const;

    std::vector<uint8_t> _data;
    std::unique_ptr<stbtt_fontinfo> _info;
    int _ascent = 0, _descent = 0, _lineGap = 0;
    uint64_t _id;
};

} // namespace engine::ui
