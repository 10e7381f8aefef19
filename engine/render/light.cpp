#include "engine/render/light.h"

#include "engine/render/renderer.h"

namespace engine {

void Light::OnEnable() { JoinRenderer(this); }
void Light::OnDisable() { LeaveRenderer(this); }

} // namespace engine
