/*
 * PlayDeathAnimation makes the physical changes at once and starts Dying, which waits out the
 * corpse and hands the sinking to a tween; the tween's completion runs the stored callback. The
 * steps spread over many frames, so the ragdoll is fetched again after each wait and the
 * completion checks that this component still exists. The timings come from the AIConfig found in
 * Awake, and each use has a fallback for when there is none.
 */
#include "game/units/unit_death_animation.h"

#include "game/damage/damageable.h"
#include "game/units/ragdoll.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"

namespace game {

MA_REGISTER(AIConfig, ObjectConfigBase)
MA_REGISTER(UnitDeathAnimation, engine::Behaviour)

void AIConfig::Reflect(engine::reflect::TypeBuilder<AIConfig>& t) {
    // The dispose time is authored in whole milliseconds and read in seconds: 1500 becomes 1.5
    // through DisposeTime.
    t.Field("_corpseTime", &AIConfig::_corpseTime)
        .Field("_minVelocity", &AIConfig::_minVelocity)
        .Field("_disposeYPoint", &AIConfig::_disposeYPoint)
        .Field("_disposeTimeInMilisecond", &AIConfig::_disposeTimeInMilisecond);
}

void UnitDeathAnimation::Reflect(engine::reflect::TypeBuilder<UnitDeathAnimation>& t) {
    t.Field("_damageable", &UnitDeathAnimation::_damageable)
        .Field("_ragdoll", &UnitDeathAnimation::_ragdoll)
        .Field("_mainEnemyCollider", &UnitDeathAnimation::_mainEnemyCollider)
        .Field("_mainRigidbody", &UnitDeathAnimation::_mainRigidbody)
        .Field("_rendererToChangeMaterial", &UnitDeathAnimation::_rendererToChangeMaterial)
        .Method("Play", &UnitDeathAnimation::Play)
        .Method("PlayAndDestroy", &UnitDeathAnimation::PlayAndDestroy);
}

// The ragdoll's centre body is pushed with this force along the last hit's direction.
constexpr float RAGDOLL_PUSH = 300.f;

void UnitDeathAnimation::Awake() { _config.Reset(AIConfig::InstanceOrNull()); }

void UnitDeathAnimation::PlayAndDestroy() {
    engine::GameObject* unit = &gameObject();
    // The callback runs long after this call, when the unit may already have been destroyed by
    // something else. The Ref tells whether it still exists, and the raw pointer is used only if
    // it does.
    PlayDeathAnimation([unit, alive = engine::Ref<engine::GameObject>(unit)] {
        if (alive) engine::World::Current().Destroy(unit);
    });
}

void UnitDeathAnimation::PlayDeathAnimation(std::function<void()> endCallback) {
    if (_started) return;
    // Set before anything else happens, so a listener of the ragdoll's enable event that calls
    // Play again is turned away. The callback of an ignored call is dropped and never runs.
    _started = true;
    _endCallback = std::move(endCallback);
    Ragdoll* ragdoll = _ragdoll.Get();
    // Has to come before the push below: a kinematic body does not respond to forces.
    if (ragdoll) ragdoll->SetIsRagdollActive(true);
    engine::Rigidbody* centre = ragdoll ? ragdoll->CenterBody() : nullptr;
    if (Damageable* damageable = _damageable.Get(); centre && damageable)
        // A force over one physics step, not an impulse: 300 as an impulse would throw a
        // 3 kg pelvis at about 100 m/s, out of the arena instead of along the push.
        centre->AddForce(damageable->RagdollDir() * RAGDOLL_PUSH);
    // Comes after the ragdoll is switched on, so the main body and collider end up out of play
    // even if the ragdoll's own lists contain them.
    if (engine::Rigidbody* body = _mainRigidbody.Get()) body->SetIsKinematic(true);
    if (engine::Collider* collider = _mainEnemyCollider.Get()) collider->SetEnabled(false);
    StartTask(Dying());
}

engine::Task UnitDeathAnimation::Dying() {
    const AIConfig* config = _config.Get();
    co_await engine::WaitForSeconds{config ? config->CorpseTime() : 0.f};
    const float settled = config ? config->MINVelocity() : 0.1f;
    for (;;) {
        Ragdoll* ragdoll = _ragdoll.Get();
        engine::Rigidbody* centre = ragdoll ? ragdoll->CenterBody() : nullptr;
        // A unit without a ragdoll or centre body does not wait here and goes straight to sinking.
        // With the fallback of 0.1, a speed of 0.4 waits another frame and exactly 0.1 counts as
        // settled.
        if (!centre || centre->Speed() <= settled) break;
        co_await engine::NextFrame{};
    }
    // With the bodies kinematic again and the colliders off, the ground cannot hold the corpse up
    // while the tween lowers it.
    if (Ragdoll* ragdoll = _ragdoll.Get()) ragdoll->SetIsRagdollActive(false);
    auto& tweens = engine::World::Current().GetService<engine::TweenRunner>();
    // The tween runner works outside this component, so the completion gets a Ref it can check and
    // not a bare this.
    engine::Ref<UnitDeathAnimation> self(this);
    tweens.MoveY(transform(), config ? config->DisposeYPoint() : 0.f,
                 config ? config->DisposeTime() : 0.f,
                 {.ease = engine::Ease::Linear, .onComplete = [self] {
                      UnitDeathAnimation* death = self.Get();
                      if (!death || !death->_endCallback) return;
                      // Moved to a local and cleared before the call, because the callback may
                      // destroy this unit, and with it the member it would be running from.
                      // Nothing touches the component after the call.
                      auto callback = std::move(death->_endCallback);
                      death->_endCallback = nullptr;
                      callback();
                  }});
}

} // namespace game
