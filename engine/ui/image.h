// Image: a rectangle in a colour, optionally textured with a sprite, drawn whole, sliced (nine
// patches) or filled to a fraction (progress bars, radial timers).
//   Sliced: `border` (left, bottom, right, top, in sprite pixels) cuts the sprite into corners,
//           edges and a centre; corners keep their size (border x borderScale canvas units)
//           whatever the element's size, edges stretch along one axis, the centre along both.
//           An element smaller than its two borders shrinks them in proportion.
//   Filled, Horizontal: fill origin 0 = from the left, 1 = from the right
//   Filled, Vertical:   fill origin 0 = from the bottom, 1 = from the top
//   Filled, Radial360:  fill origin 0 = bottom, 1 = right, 2 = top, 3 = left; clockwise or not
#pragma once
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

#include <vector>

namespace engine::ui {

class Image final : public Graphic {
    MA_TYPE(Image)

    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Image() : Graphic(true) {}

    const Texture* Sprite() const { return _sprite.Get(); }
    void SetSprite(Texture* texture) { _sprite = texture; }
    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool on) { _fillClockwise = on; }
    Vec4 Border() const { return _border; }
    void SetBorder(Vec4 border) { _border = border; }
    float BorderScale() const { return _borderScale; }
    void SetBorderScale(float scale) { _borderScale = scale; }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount); // clamped to [0, 1]

    void Populate(const LayoutFrame& frame, float alpha, DrawContext& ctx) override;

    // The filled part of `rect` as a polygon that fans from its first point (a corner of the
    // rectangle, or the centre of a pie); empty at fill 0.
    std::vector<Vec2> FilledPolygon(const Rect& rect) const;
    void FilledPolygon(const Rect& rect, std::vector<Vec2>& out) const;

    struct Patch {
        Rect rect;         // in the element's frame
        Vec2 uvMin, uvMax; // texture coordinates of its top-left and bottom-right corners
    };
    // The nine patches of a sliced image over `rect` (empty ones left out), bottom row first.
    std::vector<Patch> SlicedPatches(const Rect& rect) const;
    void SlicedPatches(const Rect& rect, std::vector<Patch>& out) const;

private:
    void PopulateSliced(const LayoutFrame& frame, Color color, DrawContext& ctx) const;

    Ref<Texture> _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.f;
    Vec4 _border{0};
    float _borderScale = 1.f;
};

} // namespace engine::ui
