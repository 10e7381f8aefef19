/*
 * Runs the camera states from one of two update steps and holds the target they follow. Awake
 * makes this object the shared instance and looks for unset parts among its children; after that
 * LateUpdate or FixedUpdate, depending on the mode, hands its own time step to the state switcher.
 * The target is a transform or a rigid body, and setting one clears the other.
 */
#include "game/camera/camera_manager.h"

#include "game/camera/camera_animator.h"
#include "game/camera/camera_holder.h"
#include "game/camera/camera_mover.h"
#include "game/camera/camera_rotator.h"
#include "game/camera/camera_state_switcher.h"
#include "game/camera/game_pause.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace game {

MA_REGISTER(CameraManager, engine::Behaviour)
MA_ENUM(CameraManager::CameraMode, {"Transform", CameraManager::CameraMode::Transform},
        {"Rigidbody", CameraManager::CameraMode::Rigidbody})

void CameraManager::Reflect(engine::reflect::TypeBuilder<CameraManager>& t) {
    t.Field("_holder", &CameraManager::_holder)
        .Field("_stateSwitcher", &CameraManager::_stateSwitcher)
        .Field("_mover", &CameraManager::_mover)
        .Field("_rotator", &CameraManager::_rotator)
        .Field("_animator", &CameraManager::_animator)
        .Field("_mode", &CameraManager::_mode)
        .Field("_targetTransform", &CameraManager::_targetTransform)
        .Field("_targetRigidbody", &CameraManager::_targetRigidbody);
}

namespace {
template <class T>
void FindIfUnset(const engine::Component& owner, engine::Ref<T>& part) {
    // An authored reference wins over the search. If nothing is found the part stays null, so
    // users of the getters have to check.
    if (!part) part = owner.GetComponentInChildren<T>(true);
}
} // namespace

void CameraManager::Awake() {
    _instance = this;
    FindIfUnset(*this, _holder);
    FindIfUnset(*this, _stateSwitcher);
    FindIfUnset(*this, _mover);
    FindIfUnset(*this, _rotator);
    FindIfUnset(*this, _animator);
}

void CameraManager::LateUpdate() {
    // The opposite mode test in FixedUpdate keeps the states from being advanced by both steps; a
    // pause stops either one.
    if (_mode != CameraMode::Transform || IsGamePaused()) return;
    if (CameraStateSwitcher* states = _stateSwitcher.Get())
        states->UpdateState(engine::Time::DeltaTime());
}

void CameraManager::FixedUpdate() {
    if (_mode != CameraMode::Rigidbody || IsGamePaused()) return;
    if (CameraStateSwitcher* states = _stateSwitcher.Get())
        states->UpdateState(engine::Time::FixedDeltaTime());
}

void CameraManager::SetTarget(engine::Transform* target) {
    // A target without a rigid body falls through and is followed by its transform, even in
    // Rigidbody mode. Null ends up there too and clears both references.
    if (_mode == CameraMode::Rigidbody && target)
        if (auto* body = target->GetComponent<engine::Rigidbody>()) return SetTargetRigidbody(body);
    SetTargetTransform(target);
}

void CameraManager::SetTarget(engine::Rigidbody* target) {
    if (_mode == CameraMode::Transform && target) return SetTargetTransform(&target->transform());
    SetTargetRigidbody(target);
}

void CameraManager::SetTargetTransform(engine::Transform* target) {
    _targetTransform = target;
    _targetRigidbody = nullptr;
}

// The transform has to be cleared here: GetTargetPosition looks at it first, so an old one would
// hide the new body.
void CameraManager::SetTargetRigidbody(engine::Rigidbody* target) {
    _targetRigidbody = target;
    _targetTransform = nullptr;
}

// The mode is not consulted, so a target set before SetMode is still followed afterwards. The
// origin returned without a target looks like a real position; HasTarget tells the two apart.
engine::Vec3 CameraManager::GetTargetPosition() const {
    if (engine::Transform* t = _targetTransform.Get()) return t->Position();
    if (engine::Rigidbody* body = _targetRigidbody.Get()) return body->Position();
    return engine::Vec3(0);
}

bool CameraManager::HasTarget() const { return _targetTransform || _targetRigidbody; }

} // namespace game
