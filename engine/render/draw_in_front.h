// DrawInFront: its object and everything under it are drawn in front of the rest of the scene,
// whatever stands between them and the camera, while keeping their own depth order. For what
// sits on the screen over a moving world, as the merge board and its hand slots do: a tree or a
// rock the camera passes must never cover them. Meshes and effects (particles, trails) are drawn
// so; world-space canvases keep the scene's depth (an overlay canvas is on top anyway).
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

namespace engine {

class DrawInFront final : public Behaviour {
    MA_TYPE(DrawInFront)

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
