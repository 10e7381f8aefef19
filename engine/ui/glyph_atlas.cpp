/*
 * Caches rasterised glyphs in a CPU-side image and mirrors that image to a texture. Get rasterises
 * a missing glyph, reserves space with Place and writes its coverage into the pixels; the texture
 * sees later changes only at Flush. Running out of space just sets a flag, and BeginFrame does the
 * clearing, because texture coordinates already handed out in the current frame must stay valid
 * until it is drawn.
 */
#include "engine/ui/glyph_atlas.h"

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"

namespace engine::ui {
namespace {
constexpr int PADDING = 1; // keeps filtering from bleeding between neighbours
}

GlyphAtlas::GlyphAtlas(int size) : _size(size) { Clear(); }
GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::Clear() {
    _pixels.width = _pixels.height = _size;
    _pixels.rgba.assign(size_t(_size) * size_t(_size) * 4, 0);
    // Colour stays white even in transparent texels and Get writes only alpha, so filtering at a
    // glyph's edge does not pull in black.
    for (size_t i = 0; i < _pixels.rgba.size(); i += 4)
        _pixels.rgba[i] = _pixels.rgba[i + 1] = _pixels.rgba[i + 2] = 255;
    // This ends the life of the references Get returned earlier; callers must fetch their glyphs
    // again.
    _glyphs.clear();
    _shelfX = _shelfY = _shelfHeight = 0;
    _full = false;
    _dirty = true;
}

void GlyphAtlas::BeginFrame() {
    if (!_full) return;
    Log::Warning("glyph atlas full ({}x{}, {} glyphs): cleared", _size, _size, _glyphs.size());
    Clear();
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w + PADDING > _size || h + PADDING > _size) return false;
    // The row is used up, so a new one starts below its tallest glyph. Earlier rows are not
    // revisited.
    if (_shelfX + w + PADDING > _size) { // next shelf
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + h + PADDING > _size) return false;
    x = _shelfX;
    y = _shelfY;
    // Padding goes on the right and bottom only: a 20-pixel-wide glyph at x = 0 puts the next one
    // at x = 21.
    _shelfX += w + PADDING;
    _shelfHeight = std::max(_shelfHeight, h + PADDING);
    return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(const Font& font, int glyph, int pixelSize) {
    Key key{font.Id(), glyph, pixelSize};
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;

    Font::Bitmap bitmap = font.Rasterize(glyph, float(pixelSize));
    Glyph g;
    int x = 0, y = 0;
    if (bitmap.width > 0 && bitmap.height > 0) {
        if (Place(bitmap.width, bitmap.height, x, y)) {
            for (int row = 0; row < bitmap.height; ++row)
                for (int col = 0; col < bitmap.width; ++col)
                    _pixels.rgba[(size_t(y + row) * size_t(_size) + size_t(x + col)) * 4 + 3] =
                        bitmap.coverage[size_t(row) * size_t(bitmap.width) + size_t(col)];
            float inv = 1.f / float(_size);
            g.present = true;
            g.uvMin = Vec2(float(x), float(y)) * inv;
            g.uvMax = Vec2(float(x + bitmap.width), float(y + bitmap.height)) * inv;
            g.offset = Vec2(float(bitmap.left), float(bitmap.top));
            g.size = Vec2(float(bitmap.width), float(bitmap.height));
            _dirty = true;
        } else {
            _full = true;
            static Glyph missing;
            return missing; // not cached: drawn once the atlas has been cleared
        }
    }
    // Empty glyphs are cached too, with present false, so a space is rasterised once. References
    // to unordered_map elements survive later insertions, so the result holds until Clear.
    return _glyphs.emplace(key, g).first->second;
}

const Texture* GlyphAtlas::GetTexture() {
    if (!_texture) {
        _texture = Texture::FromPixels(_size, _size, _pixels.rgba);
        // The new texture was made from the current pixels, so the next Flush has nothing to send.
        _dirty = false;
    }
    return _texture.get();
}

void GlyphAtlas::Flush() {
    if (!_texture || !_dirty) return;
    _texture->SetImage(_pixels);
    _dirty = false;
}

} // namespace engine::ui
