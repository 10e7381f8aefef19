// Camera states: authored assets that say how the camera behaves while they are current (how
// fast it closes in, the offset from its target, the field of view, how long the switch to them
// takes). The base does nothing each update; the follow state moves after the manager's target.
#pragma once
#include "engine/assets/asset.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"

namespace engine {
class Transform;
}

namespace game {

class CameraStateSwitcher;

class CameraState : public engine::Asset {
    MA_TYPE(CameraState)

    // Runs while the state is current and the switcher is not frozen.
    virtual void OnUpdate(float delta);

    float smoothSpeed = 0.125f;
    float transitionTime = 1; // seconds
    float fov = 70;           // degrees
    engine::Vec3 offset{0};
    // The switcher that owns this state; set when the switcher starts.
    engine::Ref<CameraStateSwitcher> Controller;
};

class FollowCameraState : public CameraState {
    MA_TYPE(FollowCameraState)

    // Moves towards the manager's target plus the offset in force, then turns to face the look
    // target when there is one.
    void OnUpdate(float delta) override;
    void SetLookTarget(engine::Transform* target);
    void RemoveLookTarget();

    bool lookAt = false;
    engine::Ref<engine::Transform> lookAtTarget;
};

} // namespace game
