/*
 * Plays a unit's animation states, runs stored callbacks at a clip's attack event and keeps the
 * movement state in step with real displacement. An attack maps its hand and weapon kind to a
 * state hash, then the base coroutine stores the callbacks, plays the state and polls once a frame
 * until it has finished. Clip events arrive separately through EventInvoked and share only the
 * callback list with that coroutine. A second attack started before the first ends therefore takes
 * over the list.
 */
#include "game/units/animator_controller.h"

#include "game/audio/sound_player.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

#include <glm/geometric.hpp>

namespace game {

// Content knows this base as "UnitAnimatorBase": "AnimatorController" names the engine's
// asset of animator states.
[[maybe_unused]] static const bool animatorControllerRegistered =
    engine::reflect::Register<AnimatorController, engine::Behaviour>("UnitAnimatorBase",
                                                                     &AnimatorController::Reflect);
MA_REGISTER(UnitAnimatorController, AnimatorController)
MA_ENUM(AnimEvent, {"Attack", AnimEvent::Attack})
MA_ENUM(UnitAnimatorController::AnimType, {"Idle", UnitAnimatorController::AnimType::Idle},
        {"Run", UnitAnimatorController::AnimType::Run},
        {"Walk", UnitAnimatorController::AnimType::Walk},
        {"RightAttackMelee", UnitAnimatorController::AnimType::RightAttackMelee},
        {"LeftAttackMelee", UnitAnimatorController::AnimType::LeftAttackMelee},
        {"LeftAttackRanged", UnitAnimatorController::AnimType::LeftAttackRanged},
        {"RightAttackRanged", UnitAnimatorController::AnimType::RightAttackRanged})

void AnimatorController::Reflect(engine::reflect::TypeBuilder<AnimatorController>& t) {
    t.Method("EventInvoked", &AnimatorController::EventInvoked);
}

void UnitAnimatorController::Reflect(engine::reflect::TypeBuilder<UnitAnimatorController>& t) {
    t.Field("_checkTime", &UnitAnimatorController::_checkTime)
        .Field("_speedForMove", &UnitAnimatorController::_speedForMove)
        .Field("_speedForRun", &UnitAnimatorController::_speedForRun);
}

// A subclass that overrides this must call it, or the animator reference stays empty and plays are
// skipped.
void AnimatorController::Awake() {
    _animator.Reset(GetComponent<engine::Animator>());
    // An attack stores one callback: the room is made here, not at the first swing.
    _eventCallbacks.reserve(2);
}

engine::Task AnimatorController::PlayAndWait(int32_t animHash,
                                             std::span<const AnimActionCallbackData> callbacks) {
    // Stored before Play, so an event of the new state cannot reach the previous attack's
    // callbacks.
    _eventCallbacks.assign(callbacks.begin(), callbacks.end());
    if (engine::Animator* animator = _animator.Get()) animator->Play(animHash, 0, 0.f);
    co_await engine::NextFrame{};
    for (;;) {
        // Fetched anew after each wait, since the animator may vanish between frames. While there
        // is none the loop keeps waiting, so the caller has to stop the task.
        engine::Animator* animator = _animator.Get();
        if (animator && animator->CurrentStateInfo(0).normalizedTime >= 1.f) break;
        co_await engine::NextFrame{};
    }
}

void AnimatorController::EventInvoked(std::string eventName) {
    if (eventName != "Attack") return; // the one AnimEvent
    SoundPlayer::PlaySoundFx("Swing"); // the moment the blow is struck
    // By index: a callback may start the next PlayAndWait, which replaces the list.
    for (size_t i = 0; i < _eventCallbacks.size(); ++i) {
        if (_eventCallbacks[i].AnimEvent != AnimEvent::Attack) continue;
        // A copy, because the call may replace the list and destroy the element while its delegate
        // is still running.
        engine::Delegate<void()> callback = _eventCallbacks[i].EventCallback;
        if (callback) callback();
    }
}

int32_t UnitAnimatorController::GetAnimHash(AnimType animType) const {
    switch (animType) {
    case AnimType::Idle: return _idleAnim;
    case AnimType::Run: return _runAnim;
    case AnimType::Walk: return _walkAnim;
    case AnimType::RightAttackMelee: return _attackRightMeleeAnim;
    case AnimType::LeftAttackMelee: return _attackLeftMeleeAnim;
    case AnimType::LeftAttackRanged: return _attackLeftRangedAnim;
    case AnimType::RightAttackRanged: return _attackRightRangedAnim;
    }
    // Reached only by a value outside the enum, such as 7 cast from an integer.
    return _idleAnim;
}

int32_t UnitAnimatorController::GetAnimHash(WeaponPlacement placement, AttackType type) const {
    const bool melee = type == AttackType::Melee; // any other kind counts as ranged
    switch (placement) {
    case WeaponPlacement::RightHand: return melee ? _attackRightMeleeAnim : _attackRightRangedAnim;
    case WeaponPlacement::LeftHand: return melee ? _attackLeftMeleeAnim : _attackLeftRangedAnim;
    }
    return _idleAnim;
}

void UnitAnimatorController::PlayAnimation(AnimType animType) {
    // Leaves the stored callbacks alone: an "Attack" event in a state started here still calls
    // those of the last PlayAndWait.
    if (engine::Animator* animator = Animator()) animator->Play(GetAnimHash(animType), 0, 0.f);
}

engine::Task
UnitAnimatorController::PlayAndWait(WeaponPlacement placement, AttackType type,
                                    std::span<const AnimActionCallbackData> eventCallbacks) {
    co_await AnimatorController::PlayAndWait(GetAnimHash(placement, type), eventCallbacks);
}

engine::Task UnitAnimatorController::PlayAttackAndWait(WeaponPlacement placement, AttackType type,
                                                       engine::Delegate<void()> onAttack) {
    // The array lives in this coroutine's frame, so the span passed below stays valid for the
    // whole wait.
    const AnimActionCallbackData callbacks[] = {{AnimEvent::Attack, std::move(onAttack)}};
    co_await AnimatorController::PlayAndWait(GetAnimHash(placement, type), callbacks);
}

// Without this the first check would measure from the origin, and a unit placed far from it would
// seem to run.
void UnitAnimatorController::Start() { _lastPosition = transform().Position(); }

void UnitAnimatorController::Update() {
    const float frame = engine::Time::DeltaTime();
    _currentTime += frame;
    // With the default 0.02, frames of 0.016 s check on every second one (0.032). A zero-length
    // frame must not reach the division below.
    if (_currentTime <= _checkTime || frame <= 0) return;
    engine::Vec3 position = transform().Position();
    // Over the current frame's length, not the time since the last check.
    float speed = glm::length(position - _lastPosition) / frame;
    // The higher threshold is tested first, as a running speed passes both. With the defaults 2.5
    // gives 2, exactly 2 gives 1, and 0.2 gives 0.
    int32_t state = speed > _speedForRun ? 2 : speed > _speedForMove ? 1 : 0;
    if (engine::Animator* animator = Animator()) animator->SetInteger(_movementState, state);
    _lastPosition = position;
    _currentTime = 0;
}

} // namespace game
