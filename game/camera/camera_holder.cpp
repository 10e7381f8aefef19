#include "game/camera/camera_holder.h"

#include "engine/render/camera.h"

namespace game {

MA_REGISTER(CameraHolder, engine::Behaviour)

void CameraHolder::Reflect(engine::reflect::TypeBuilder<CameraHolder>& t) {
    t.Field("_mainCamera", &CameraHolder::_mainCamera);
}

void CameraHolder::SetMain(engine::Camera* camera) { _mainCamera = camera; }

void CameraHolder::Awake() {
    if (!_mainCamera) _mainCamera = GetComponentInChildren<engine::Camera>(true);
}

} // namespace game
