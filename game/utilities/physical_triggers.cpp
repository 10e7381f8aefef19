/*
 * Turns physics contacts into fired actions. Whatever the source of the contact, Process tests the
 * other collider against the authored conditions and calls FireAction only if they all pass.
 * Collision triggers filter on their enabled state first, collider triggers are switched through
 * the collider they listen to, and BoxTrigger finds its own contacts by querying a box each
 * physics step and comparing the result with the previous step.
 */
#include "game/utilities/physical_triggers.h"

#include "engine/core/game_object.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"

#include <array>
#include <span>

namespace game {

MA_REGISTER_ABSTRACT(PhysicalTrigger, TriggerBase)
MA_REGISTER(CollisionEnterTrigger, PhysicalTrigger)
MA_REGISTER(CollisionExitTrigger, PhysicalTrigger)
MA_REGISTER(CollisionStayTrigger, PhysicalTrigger)
MA_REGISTER_ABSTRACT(ColliderTriggerTrigger, PhysicalTrigger)
MA_REGISTER(ColliderTriggerEnterTrigger, ColliderTriggerTrigger)
MA_REGISTER(ColliderTriggerExitTrigger, ColliderTriggerTrigger)
MA_REGISTER(ColliderTriggerStayTrigger, ColliderTriggerTrigger)
MA_REGISTER(BoxTrigger, PhysicalTrigger)

void PhysicalTrigger::Reflect(engine::reflect::TypeBuilder<PhysicalTrigger>& t) {
    t.Field("_conditions", &PhysicalTrigger::_conditions)
        .Method("Enable", &PhysicalTrigger::Enable)
        .Method("Disable", &PhysicalTrigger::Disable);
}
void CollisionEnterTrigger::Reflect(engine::reflect::TypeBuilder<CollisionEnterTrigger>&) {}
void CollisionExitTrigger::Reflect(engine::reflect::TypeBuilder<CollisionExitTrigger>&) {}
void CollisionStayTrigger::Reflect(engine::reflect::TypeBuilder<CollisionStayTrigger>&) {}
void ColliderTriggerTrigger::Reflect(engine::reflect::TypeBuilder<ColliderTriggerTrigger>& t) {
    t.Field("_collider", &ColliderTriggerTrigger::_collider);
}
void ColliderTriggerEnterTrigger::Reflect(
    engine::reflect::TypeBuilder<ColliderTriggerEnterTrigger>&) {}
void ColliderTriggerExitTrigger::Reflect(
    engine::reflect::TypeBuilder<ColliderTriggerExitTrigger>&) {}
void ColliderTriggerStayTrigger::Reflect(
    engine::reflect::TypeBuilder<ColliderTriggerStayTrigger>&) {}
void BoxTrigger::Reflect(engine::reflect::TypeBuilder<BoxTrigger>& t) {
    t.Field("_size", &BoxTrigger::_size);
}

void PhysicalTrigger::Process(engine::Collider& other) {
    // An empty list passes any collider, while an unset entry blocks the trigger. Testing stops at
    // the first failure, so later conditions are not asked.
    for (const auto& condition : _conditions)
        if (!condition || !condition->IsMet(other)) return;
    FireAction();
}

void CollisionTrigger::ProcessIfEnabled(const engine::Collision& collision) {
    // Process takes a reference, so a collision without a collider has to stop here.
    if (IsEnabled() && collision.collider) Process(*collision.collider);
}

// Falls back to a collider on the same object the first time one is needed and keeps it. Only that
// fallback is made a trigger; an authored collider keeps its own setting. With neither, the result
// is null and the search is repeated on the next call.
engine::Collider* ColliderTriggerTrigger::Collider() {
    if (!_collider) {
        _collider.Reset(GetComponent<engine::Collider>());
        if (engine::Collider* own = _collider.Get()) own->SetIsTrigger(true);
    }
    return _collider.Get();
}

void ColliderTriggerTrigger::Enable() {
    // Switches the collider and leaves this component's own enabled state alone.
    if (engine::Collider* collider = Collider()) collider->SetEnabled(true);
}

void ColliderTriggerTrigger::Disable() {
    if (engine::Collider* collider = Collider()) collider->SetEnabled(false);
}

bool BoxTrigger::WasOverlapping(const engine::Collider* collider) const {
    // A destroyed collider's reference reads as null, so it cannot match a live one.
    for (const auto& ref : _overlapping)
        if (ref.Get() == collider) return true;
    return false;
}

void BoxTrigger::FixedUpdate() {
    std::array<engine::Collider*, MAX_OVERLAPS> found{};
    // The query takes half extents: a _size of (2, 4, 2) passes (1, 2, 1). The object's rotation
    // and scale are not passed.
    int count = engine::PhysicsWorld::Current().OverlapBox(transform().Position(), _size * 0.5f,
                                                           std::span(found));
    std::array<engine::Ref<engine::Collider>, MAX_OVERLAPS> now;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        engine::Collider* collider = found[i];
        // The trigger's own colliders would otherwise count as contacts. Skipped entries leave no
        // gaps, because kept advances only on a stored one.
        if (!collider || &collider->gameObject() == &gameObject()) continue;
        now[kept++].Reset(collider);
    }
    // Processed after the set is recorded: an action may move or destroy what it hears about.
    std::array<engine::Ref<engine::Collider>, MAX_OVERLAPS> entered;
    int enteredCount = 0;
    // Must run before _overlapping is overwritten. If the last step held A and B and this one
    // holds B and C, only C has entered; A is forgotten and counts as new if it returns.
    for (int i = 0; i < kept; ++i)
        if (!WasOverlapping(now[i].Get())) entered[enteredCount++] = now[i];
    _overlapping.assign(now.begin(), now.begin() + kept);
    // Entry is handled once: a collider that fails the conditions now is not tried again while it
    // stays inside. The reference is read again here because an earlier action in this loop may
    // have destroyed the collider.
    for (int i = 0; i < enteredCount; ++i)
        if (engine::Collider* collider = entered[i].Get()) Process(*collider);
}

} // namespace game
