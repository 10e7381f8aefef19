#include "engine/render/mesh_renderer.h"

#include "engine/render/renderer.h"

namespace engine {

void MeshRenderer::OnEnable() { JoinRenderer(this); }
void MeshRenderer::OnDisable() { LeaveRenderer(this); }

} // namespace engine
