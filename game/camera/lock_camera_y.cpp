/*
 * Registers the camera extensions for reflection, the base as abstract because its PositionStage
 * is pure virtual.
 */
#include "game/camera/lock_camera_y.h"

namespace game {

MA_REGISTER_ABSTRACT(CameraExtension, engine::Behaviour)
MA_REGISTER(LockCameraY, CameraExtension)

void CameraExtension::Reflect(engine::reflect::TypeBuilder<CameraExtension>&) {}

void LockCameraY::Reflect(engine::reflect::TypeBuilder<LockCameraY>& t) {
    t.Field("YPosition", &LockCameraY::YPosition);
}

} // namespace game
