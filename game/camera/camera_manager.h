// CameraManager: the camera rig's root. It owns the five parts (the camera holder, the state
// switcher, the mover, the rotator and the animator) and the target the states follow, and runs
// the current state every frame after the other per-frame work (Transform mode) or every physics
// step (Rigidbody mode) while the game is not paused.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"

#include <cstdint>

namespace engine {
class Rigidbody;
class Transform;
} // namespace engine

namespace game {

class CameraAnimator;
class CameraHolder;
class CameraMover;
class CameraRotator;
class CameraStateSwitcher;

class CameraManager : public engine::Behaviour {
    MA_TYPE(CameraManager)

    enum class CameraMode : int32_t {
        Transform = 0, // follow a transform; states update every frame, after the other work
        Rigidbody = 1, // follow a rigid body; states update every physics step
    };

    // The manager created last; null before that and once it is destroyed.
    static CameraManager* Instance() { return _instance.Get(); }

    CameraHolder* Holder() const { return _holder.Get(); }
    CameraStateSwitcher* States() const { return _stateSwitcher.Get(); }
    CameraMover* Mover() const { return _mover.Get(); }
    CameraRotator* Rotator() const { return _rotator.Get(); }
    CameraAnimator* Animator() const { return _animator.Get(); }
    CameraMode Mode() const { return _mode; }
    void SetMode(CameraMode mode) { _mode = mode; }

    // In Rigidbody mode a transform with a rigid body is followed through its body.
    void SetTarget(engine::Transform* target);
    // In Transform mode the body's transform is followed.
    void SetTarget(engine::Rigidbody* target);
    void SetTargetTransform(engine::Transform* target);
    void SetTargetRigidbody(engine::Rigidbody* target);
    // The live target's position: the transform's, else the body's, else (0, 0, 0).
    engine::Vec3 GetTargetPosition() const;
    bool HasTarget() const;

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    engine::Ref<CameraHolder> _holder;
    engine::Ref<CameraStateSwitcher> _stateSwitcher;
    engine::Ref<CameraMover> _mover;
    engine::Ref<CameraRotator> _rotator;
    engine::Ref<CameraAnimator> _animator;
    CameraMode _mode = CameraMode::Transform;
    engine::Ref<engine::Transform> _targetTransform;
    engine::Ref<engine::Rigidbody> _targetRigidbody;
    static inline engine::Ref<CameraManager> _instance;
};

} // namespace game
