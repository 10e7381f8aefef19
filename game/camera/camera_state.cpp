/*
 * Registers the camera states for reflection and runs the follow state's update. That update takes
 * the blended offset and speed from the switcher in Controller rather than from the state's own
 * fields, so a transition in progress shapes the movement. The mover is driven first, then the
 * rotator.
 */
#include "game/camera/camera_state.h"

#include "game/camera/camera_manager.h"
#include "game/camera/camera_mover.h"
#include "game/camera/camera_rotator.h"
#include "game/camera/camera_state_switcher.h"

#include "engine/core/transform.h"

namespace game {

MA_REGISTER(CameraState, engine::Asset)
MA_REGISTER(FollowCameraState, CameraState)

void CameraState::Reflect(engine::reflect::TypeBuilder<CameraState>& t) {
    t.Field("smoothSpeed", &CameraState::smoothSpeed)
        .Field("transitionTime", &CameraState::transitionTime)
        .Field("fov", &CameraState::fov)
        .Field("offset", &CameraState::offset);
}

void FollowCameraState::Reflect(engine::reflect::TypeBuilder<FollowCameraState>& t) {
    t.Field("lookAt", &FollowCameraState::lookAt);
}

void CameraState::OnUpdate(float) {}

void FollowCameraState::OnUpdate(float delta) {
    CameraManager* manager = CameraManager::Instance();
    CameraStateSwitcher* switcher = Controller.Get();
    // Controller is filled in by a switcher, so a state that no switcher has taken up does nothing
    // here.
    if (!manager || !switcher) return;
    if (CameraMover* mover = manager->Mover())
        mover->MoveTowards(manager->GetTargetPosition() + switcher->SmoothedOffset(),
                           switcher->SmoothSpeed(), delta);
    // The look target is a scene object, so it is handed over at run time, never authored.
    // The camera turns to face the target's position.
    if (!lookAt) return;
    if (engine::Transform* target = lookAtTarget.Get())
        if (CameraRotator* rotator = manager->Rotator()) rotator->RotateTowards(target->Position());
}

void FollowCameraState::SetLookTarget(engine::Transform* target) {
    // Raising the flag together with the target makes a state authored with lookAt off start
    // turning as well.
    lookAt = true;
    lookAtTarget = target;
}

void FollowCameraState::RemoveLookTarget() {
    lookAt = false;
    lookAtTarget = nullptr;
}

} // namespace game
