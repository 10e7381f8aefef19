/*
 * Finds the camera under the rig and records, once in Awake, where the transform carrying it
 * stands relative to the CameraManager above.
 */
#include "game/camera/camera_holder.h"

#include "game/camera/camera_manager.h"

#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace game {

MA_REGISTER(CameraHolder, engine::Behaviour)

void CameraHolder::Reflect(engine::reflect::TypeBuilder<CameraHolder>& t) {
    t.Field("_mainCamera", &CameraHolder::_mainCamera);
}

void CameraHolder::SetMain(engine::Camera* camera) { _mainCamera = camera; }

void CameraHolder::Awake() {
    if (!_mainCamera) _mainCamera = GetComponentInChildren<engine::Camera>(true);
    const engine::Transform* view = View();
    const CameraManager* manager = GetComponentInParent<CameraManager>();
    // With no rotation or scale, a rig at (0, 5, 0) and a view at (0, 5, -10) give an offset of
    // (0, 0, -10). Without a camera or a manager it stays the identity.
    if (view && manager) _viewFromRig = manager->transform().WorldToLocal() * view->LocalToWorld();
}

engine::Transform* CameraHolder::View() const {
    engine::Camera* camera = _mainCamera.Get();
    if (!camera) return nullptr;
    engine::Transform* parent = camera->transform().Parent();
    return parent ? parent : &camera->transform();
}

} // namespace game
