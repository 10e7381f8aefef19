// Text: a UTF-8 string drawn in a font at a size and colour inside the element's rectangle,
// aligned (upper/middle/lower x left/centre/right), wrapped at the width or running over it,
// and truncated at the height or running over it. Text does not catch the pointer by default,
// so labels never block what lies under them.
#pragma once
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

#include <string>

namespace engine::ui {

class Font;

class Text final : public Graphic {
    MA_TYPE(Text)

    enum class FontStyle { Normal, Bold };
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    Text() : Graphic(false) {}

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle s) { _fontStyle = s; }
    HorizontalOverflow GetHorizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalOverflow o) { _horizontalOverflow = o; }
    VerticalOverflow GetVerticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalOverflow o) { _verticalOverflow = o; }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float s) { _lineSpacing = s; }
    // A content path such as "fonts/DejaVuSans.ttf"; empty for DejaVu Sans in the font style.
    const std::string& FontPath() const { return _font; }
    void SetFontPath(std::string path) { _font = std::move(path); }

    const Font* GetFont() const;
    // The layout inside the element's rectangle as it is now (empty outside a canvas).
    TextLayout CurrentLayout() const;
    // The layout inside `rect`, kept until the text, style or rectangle change.
    const TextLayout& LayoutIn(const Rect& rect) const;

    void Populate(const LayoutFrame& frame, float alpha, DrawContext& ctx) override;

private:
    TextStyle Style() const;

    std::string _text;
    std::string _font;
    FontStyle _fontStyle = FontStyle::Normal;
    float _fontSize = 36.f;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalOverflow _horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow _verticalOverflow = VerticalOverflow::Truncate;
    float _lineSpacing = 1.f;

    // The font as last resolved, for the path and style it was resolved for: looking a font up
    // by path (normalising it, the asset cache's map) for every text every frame was most of the
    // UI's allocations in a window.
    struct ResolvedFont {
        std::string path;
        FontStyle style = FontStyle::Normal;
        Ref<const Font> font;
        bool valid = false;
    };
    mutable ResolvedFont _resolved;

    struct Cache {
        std::string text;
        const Font* font = nullptr;
        TextStyle style;
        Rect rect;
        TextLayout layout;
        bool valid = false;
    };
    mutable Cache _cache;
};

} // namespace engine::ui
