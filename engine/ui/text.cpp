/*
 * Turns the string into textured quads in three steps: GetFont resolves the font, LayoutIn places
 * the glyphs in the element's own units, and Populate fetches each glyph from the atlas and adds
 * its quad to the mesh. The first two keep their last result and compare its inputs on every call.
 * The screen's pixel density enters only in Populate, so a change of density alone does not cause
 * a new layout.
 */
#include "engine/ui/text.h"

#include "engine/core/game_object.h"
#include "engine/ui/font.h"
#include "engine/ui/fonts.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

MA_REGISTER(Text, engine::ui::Graphic)
MA_ENUM(Text::FontStyle, {"Normal", Text::FontStyle::Normal}, {"Bold", Text::FontStyle::Bold})
MA_ENUM(Text::HorizontalOverflow, {"Wrap", Text::HorizontalOverflow::Wrap},
        {"Overflow", Text::HorizontalOverflow::Overflow})
MA_ENUM(Text::VerticalOverflow, {"Truncate", Text::VerticalOverflow::Truncate},
        {"Overflow", Text::VerticalOverflow::Overflow})
MA_ENUM(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight})

void Text::Reflect(reflect::TypeBuilder<Text>& t) {
    t.Field("text", &Text::_text)
        .Field("font", &Text::_font)
        .Field("fontStyle", &Text::_fontStyle)
        .Field("fontSize", &Text::_fontSize)
        .Field("alignment", &Text::_alignment)
        .Field("horizontalOverflow", &Text::_horizontalOverflow)
        .Field("verticalOverflow", &Text::_verticalOverflow)
        .Field("lineSpacing", &Text::_lineSpacing)
        .Method("SetText", &Text::SetText);
}

const Font* Text::GetFont() const {
    // Fields are also written by content and the console, past the setters: compare, not flag.
    const Font* font = _resolved.font.Get();
    // A null font counts as a miss, so a font that could not be resolved is looked up again on the
    // next call.
    if (_resolved.valid && font && _resolved.path == _font && _resolved.style == _fontStyle)
        return font;
    // The style only chooses between the default fonts; with a path set, Bold changes nothing
    // here. The ui:: is needed because the member GetFont hides the free function.
    font = _font.empty() ? DefaultFont(_fontStyle == FontStyle::Bold) : ui::GetFont(_font);
    _resolved.path = _font;
    _resolved.style = _fontStyle;
    _resolved.font.Reset(font);
    _resolved.valid = true;
    return font;
}

// LayoutIn compares this struct to detect changes, so a new setting that affects the layout must
// be copied here too, or the old layout would be kept.
TextStyle Text::Style() const {
    TextStyle s;
    s.fontSize = _fontSize;
    s.alignment = _alignment;
    s.wrap = _horizontalOverflow == HorizontalOverflow::Wrap;
    s.truncate = _verticalOverflow == VerticalOverflow::Truncate;
    s.lineSpacing = _lineSpacing;
    return s;
}

const TextLayout& Text::LayoutIn(const Rect& rect) const {
    const Font* font = GetFont();
    TextStyle style = Style();
    // There is a single entry: asking in turn for two different rectangles lays the text out each
    // time, and the returned reference then shows the newer result. Callers that need to keep a
    // layout must copy it, as CurrentLayout does.
    if (!_cache.valid || _cache.text != _text || _cache.font != font || !(_cache.style == style) ||
        !(_cache.rect == rect)) {
        _cache.text = _text;
        _cache.font = font;
        _cache.style = style;
        _cache.rect = rect;
        if (font)
            LayoutText(*font, _text, rect, style, _cache.layout);
        else
            _cache.layout = TextLayout{};
        _cache.valid = true;
    }
    return _cache.layout;
}

TextLayout Text::CurrentLayout() const {
    auto frame = ResolveFrame(gameObject());
    return frame ? LayoutIn(frame->rect) : TextLayout{};
}

void Text::Populate(const LayoutFrame& frame, float alpha, DrawContext& ctx) {
    const Font* font = GetFont();
    if (!font || _text.empty() || _fontSize <= 0) return;
    const TextLayout& layout = LayoutIn(frame.rect);
    // Rasterised at the size it covers on screen, so it stays sharp at any window size.
    int pixelSize = std::clamp(int(std::lround(_fontSize * ctx.pixelsPerUnit)), 4, 256);
    // Converts glyph pixels back to canvas units, which cancels the rounding and the clamp above.
    // Size 36 at 1.5 pixels per unit gives 54 pixels and 0.667 units per pixel; at 10 it is
    // clamped to 256 pixels and 0.141, so the text covers the same area but is drawn from a
    // coarser image.
    float unitsPerPixel = _fontSize / float(pixelSize);
    Color color = DrawColor(alpha);
    // All glyphs use this one texture, so the mesh builder can keep the whole text in one batch.
    const Texture* texture = ctx.atlas.GetTexture();
    for (const PlacedGlyph& g : layout.glyphs) {
        const GlyphAtlas::Glyph& a = ctx.atlas.Get(*font, g.glyph, pixelSize);
        // The pens were fixed by the layout, so skipping a glyph leaves its space and does not
        // move the others.
        if (!a.present) continue;
        float left = g.pen.x + a.offset.x * unitsPerPixel;
        // Glyph offsets count downwards while the canvas counts up, hence the minus. With the pen
        // at 100, an offset of -40 and 0.5 units per pixel, the top is at 120; a height of 40
        // pixels then puts the bottom at 100.
        float top = g.pen.y - a.offset.y * unitsPerPixel;
        float right = left + a.size.x * unitsPerPixel;
        float bottom = top - a.size.y * unitsPerPixel;
        // Each corner is transformed on its own, so scale and rotation of the element carry over
        // to the glyphs. The order is the one AddQuad expects.
        const Vec2 corners[4] = {
            Apply(frame.toCanvas, {left, bottom}), Apply(frame.toCanvas, {right, bottom}),
            Apply(frame.toCanvas, {right, top}), Apply(frame.toCanvas, {left, top})};
        // The atlas's v grows downwards, so the bottom corners take uvMax.y.
        const Vec2 uvs[4] = {{a.uvMin.x, a.uvMax.y},
                             {a.uvMax.x, a.uvMax.y},
                             {a.uvMax.x, a.uvMin.y},
                             {a.uvMin.x, a.uvMin.y}};
        ctx.mesh.AddQuad(texture, corners, uvs, color);
    }
}

} // namespace engine::ui
