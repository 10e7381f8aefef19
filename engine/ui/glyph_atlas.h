// GlyphAtlas: glyphs rasterised on first use into one texture (white, coverage in alpha),
// packed in shelves. When the texture is full it is cleared at the start of the next frame and
// refilled with what is drawn then, so text never stops drawing for more than a frame.
#pragma once
#include "engine/core/math.h"
#include "engine/render/image.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {
class Texture;
}

namespace engine::ui {

class Font;

class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 1024);
    ~GlyphAtlas();

    struct Glyph {
        bool present = false;    // false for empty glyphs (spaces) and when the atlas is full
        Vec2 uvMin{0}, uvMax{0}; // top-left and bottom-right texture coordinates
        Vec2 offset{0};          // top-left corner from the pen, pixels, +Y down
        Vec2 size{0};            // pixels
    };
    const Glyph& Get(const Font& font, int glyph, int pixelSize);

    void BeginFrame(); // clears a full atlas
    // The one texture of the atlas (its pixels follow with Flush, before the frame is drawn).
    const Texture* GetTexture();
    void Flush();
    int GlyphCount() const { return int(_glyphs.size()); }

private:
    struct Key {
        uint64_t font;
        int glyph;
        int pixelSize;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<uint64_t>()(k.font * 1000003u ^ uint64_t(k.glyph) * 8191u ^
                                         uint64_t(k.pixelSize));
        }
    };
    bool Place(int w, int h, int& x, int& y);
    void Clear();

    int _size;
    Image _pixels;
    std::unique_ptr<Texture> _texture;
    bool _dirty = true;
    bool _full = false;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    std::unordered_map<Key, Glyph, KeyHash> _glyphs;
};

} // namespace engine::ui
