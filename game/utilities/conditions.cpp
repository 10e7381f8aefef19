/*
 * Decides whether a contact's other collider passes, either by its object's tag or by handing the
 * question to a nested condition.
 */
#include "game/utilities/conditions.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace game {

MA_REGISTER(ColliderTagCondition, PhysicalCondition)
MA_REGISTER(NotFirstTimeCondition, PhysicalCondition)

void ColliderTagCondition::Reflect(engine::reflect::TypeBuilder<ColliderTagCondition>& t) {
    t.Field("_targetTag", &ColliderTagCondition::_targetTag);
}

void NotFirstTimeCondition::Reflect(engine::reflect::TypeBuilder<NotFirstTimeCondition>& t) {
    t.Field("_condition", &NotFirstTimeCondition::_condition);
}

bool ColliderTagCondition::IsMet(engine::Collider& other) const {
    return other.gameObject().CompareTag(_targetTag);
}

bool NotFirstTimeCondition::IsMet(engine::Collider& other) const {
    // The null test short-circuits, so a missing inner condition is never called.
    return _condition && _condition->IsMet(other);
}

} // namespace game
