// Graphic: the base of what a canvas draws (images, text): a colour, whether the pointer can hit
// it, and a tint that a button or switch sets to show its state. The drawn colour is
// colour x tint x the alpha of the groups above.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/layout.h"

namespace engine::ui {

class MeshBuilder;
class GlyphAtlas;

struct DrawContext {
    MeshBuilder& mesh;
    GlyphAtlas& atlas;
    float pixelsPerUnit; // screen pixels per canvas unit, for crisp text
};

class Graphic : public Behaviour {
    MA_TYPE(Graphic)

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Hit by the pointer (and so blocking what lies under it).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }

    // Adds the graphic's triangles in canvas units.
    virtual void Populate(const LayoutFrame& frame, float alpha, DrawContext& ctx) = 0;

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}
    Color DrawColor(float alpha) const;

    Color _color{1, 1, 1, 1};
    bool _raycastTarget;
    Color _tint{1, 1, 1, 1};
};

} // namespace engine::ui
