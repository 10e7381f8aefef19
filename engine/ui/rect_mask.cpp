/*
 * Registers the mask type, which has no fields to reflect.
 */
#include "engine/ui/rect_mask.h"

namespace engine::ui {

MA_REGISTER(RectMask, engine::Behaviour)

void RectMask::Reflect(reflect::TypeBuilder<RectMask>&) {}

} // namespace engine::ui
