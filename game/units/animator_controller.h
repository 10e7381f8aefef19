// AnimatorController: drives the animator on its object and runs an animation to its end while
// calling back at the animation's events (clip events call EventInvoked with the event's name).
// UnitAnimatorController: a unit's animator: named locomotion and attack states, the attack of
// a hand and weapon kind (IAttackAnimator for the weapon hands), and the integer "MovementState"
// kept in step with how fast the unit really moves (0 standing, 1 walking, 2 running).
#pragma once
#include "game/weapons/i_attack_animator.h"
#include "game/weapons/weapon_placement.h"
#include "game/weapons/weapon_type.h"

#include "engine/anim/hash.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Animator;
}

namespace game {

enum class AnimEvent : int32_t { Attack = 0 };

struct AnimActionCallbackData {
    game::AnimEvent AnimEvent = game::AnimEvent::Attack;
    engine::Delegate<void()> EventCallback;
};

class AnimatorController : public engine::Behaviour {
    MA_TYPE(AnimatorController)

    void Awake() override;
    engine::Animator* Animator() const { return _animator.Get(); }

    // Plays the state from its start on layer 0 and ends once its normalised time reached 1 (a
    // looping state never ends: the caller stops the task). The callbacks replace the last
    // ones and stay until the next PlayAndWait.
    engine::Task PlayAndWait(int32_t animHash, std::span<const AnimActionCallbackData> callbacks);
    // An animation event: calls, in order, every stored callback of that AnimEvent; names that
    // are not an AnimEvent are ignored.
    void EventInvoked(std::string eventName);

private:
    engine::Ref<engine::Animator> _animator;
    std::vector<AnimActionCallbackData> _eventCallbacks;
};

class UnitAnimatorController final : public AnimatorController, public IAttackAnimator {
    MA_TYPE(UnitAnimatorController)

    enum class AnimType : int32_t {
        Idle = 0,
        Run = 1,
        Walk = 2,
        RightAttackMelee = 3,
        LeftAttackMelee = 4,
        LeftAttackRanged = 5,
        RightAttackRanged = 6,
    };

    void PlayAnimation(AnimType animType);
    int32_t GetAnimHash(AnimType animType) const;
    int32_t GetAnimHash(WeaponPlacement placement, AttackType type) const;
    engine::Task PlayAndWait(WeaponPlacement placement, AttackType type,
                             std::span<const AnimActionCallbackData> eventCallbacks);
    // IAttackAnimator: the attack with one callback at its "Attack" event.
    engine::Task PlayAttackAndWait(WeaponPlacement placement, AttackType type,
                                   engine::Delegate<void()> onAttack) override;

    void Start() override;
    void Update() override;

private:
    float _checkTime = 0.02f;
    float _speedForMove = 0.2f;
    float _speedForRun = 2.f;
    int32_t _movementState = engine::anim::StringToHash("MovementState");
    int32_t _idleAnim = engine::anim::StringToHash("idle");
    int32_t _runAnim = engine::anim::StringToHash("run");
    int32_t _walkAnim = engine::anim::StringToHash("walk");
    int32_t _attackLeftMeleeAnim = engine::anim::StringToHash("attack_A_mirror");
    int32_t _attackRightMeleeAnim = engine::anim::StringToHash("attack_A");
    int32_t _attackLeftRangedAnim = engine::anim::StringToHash("attack_B_mirror");
    int32_t _attackRightRangedAnim = engine::anim::StringToHash("attack_B");
    float _currentTime = 0;
    engine::Vec3 _lastPosition{0};
};

} // namespace game
