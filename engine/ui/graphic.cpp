/*
 * Registers the fields shared by drawable components and computes their drawn colour. The tint is
 * not reflected, and the alpha argument scales only opacity.
 */
#include "engine/ui/graphic.h"

namespace engine::ui {

MA_REGISTER_ABSTRACT(Graphic, engine::Behaviour)

void Graphic::Reflect(reflect::TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::_color).Field("raycastTarget", &Graphic::_raycastTarget);
}

Color Graphic::DrawColor(float alpha) const {
    return Color{_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b,
                 _color.a * _tint.a * alpha};
}

} // namespace engine::ui
