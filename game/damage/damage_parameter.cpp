/*
 * Finds the push among a hit's parameters and computes the direction between two points.
 */
#include "game/damage/damage_parameter.h"

#include <glm/geometric.hpp>

namespace game {

const RepulsionParameter* RepulsionParameter::FindIn(DamageParameters parameters) {
    for (const IDamageParameter* parameter : parameters)
        if (auto* push = dynamic_cast<const RepulsionParameter*>(parameter)) return push;
    return nullptr;
}

engine::Vec3 DirectionBetween(const engine::Vec3& from, const engine::Vec3& to) {
    engine::Vec3 delta = to - from;
    float distance = glm::length(delta);
    // The threshold keeps the division away from zero: a gap of (3, 0, 4) has length 5 and gives
    // (0.6, 0, 0.8).
    return distance > 1e-5f ? delta / distance : engine::Vec3(0);
}

} // namespace game
