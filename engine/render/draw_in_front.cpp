/*
 * Joins the renderer's bookkeeping while enabled and leaves it when disabled; there are no fields
 * to reflect.
 */
#include "engine/render/draw_in_front.h"

#include "engine/render/renderer.h"

namespace engine {

MA_REGISTER(DrawInFront, Behaviour)
void DrawInFront::Reflect(reflect::TypeBuilder<DrawInFront>&) {}

void DrawInFront::OnEnable() { JoinRenderer(this); }
void DrawInFront::OnDisable() { LeaveRenderer(this); }

} // namespace engine
