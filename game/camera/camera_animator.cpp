/*
 * Plays clips on an animator while the camera states are frozen. Play freezes the state switcher,
 * stores the end action and records the local pose of the parts below the animator; EndAnimation
 * runs the action and unfreezes the switcher. Interrupt only stops the animator and restores the
 * recorded pose, so EndAnimation must still follow it for the end action to run and the states to
 * resume.
 */
#include "game/camera/camera_animator.h"

#include "game/camera/camera_manager.h"
#include "game/camera/camera_state_switcher.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

MA_REGISTER(CameraAnimator, engine::Behaviour)

void CameraAnimator::Reflect(engine::reflect::TypeBuilder<CameraAnimator>& t) {
    t.Field("_animator", &CameraAnimator::_animator)
        .Field("_disableOnCompletion", &CameraAnimator::_disableOnCompletion)
        .Method("PlayAnimation", &CameraAnimator::PlayAnimation)
        .Method("EndAnimation", &CameraAnimator::EndAnimation);
}

namespace {
CameraStateSwitcher* Switcher() {
    CameraManager* manager = CameraManager::Instance();
    return manager ? manager->States() : nullptr;
}
} // namespace

void CameraAnimator::Awake() {
    if (!_animator) _animator = GetComponent<engine::Animator>();
}

void CameraAnimator::Play(const std::string& name, std::function<void()> endAction,
                          bool needDisable) {
    if (CameraStateSwitcher* switcher = Switcher()) switcher->Freeze();
    _endAction = std::move(endAction);
    _needDisable = needDisable;
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    // A Play that cuts into another keeps the first recording: by then the parts have moved, and
    // recording again would save a pose from the middle of an animation as the one to restore.
    if (!_isPlaying) RecordPose();
    _isPlaying = true;
    // An earlier EndAnimation or Interrupt may have left the animator disabled.
    animator->SetEnabled(true);
    animator->Play(name, 0, 0.f);
}

void CameraAnimator::EndAnimation() {
    _isPlaying = false;
    // The action is taken out of the field before it is called, so a second EndAnimation does not
    // run it again.
    if (auto action = std::exchange(_endAction, {})) action();
    if (_needDisable)
        if (engine::Animator* animator = _animator.Get()) animator->SetEnabled(false);
    if (CameraStateSwitcher* switcher = Switcher()) switcher->Unfreeze();
}

// Leaves _isPlaying set, so IsPlaying stays true until EndAnimation.
void CameraAnimator::Interrupt() {
    if (!_isPlaying) return;
    if (engine::Animator* animator = _animator.Get()) animator->SetEnabled(false);
    RestorePose();
}

void CameraAnimator::RecordPose() {
    _pose.clear();
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    std::vector<engine::Transform*> parts;
    animator->gameObject().GetComponentsInChildren(parts, true);
    for (engine::Transform* part : parts) {
        if (part == &animator->transform()) continue; // the rig itself is placed by the states
        _pose.push_back({part, part->LocalPosition(), part->LocalRotation(), part->LocalScale()});
    }
}

void CameraAnimator::RestorePose() {
    for (const PartPose& pose : _pose) {
        // A part destroyed since the recording is skipped.
        if (engine::Transform* part = pose.part.Get()) {
            part->SetLocalPosition(pose.position);
            part->SetLocalRotation(pose.rotation);
            part->SetLocalScale(pose.scale);
        }
    }
}

} // namespace game
