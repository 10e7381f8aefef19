/*
 * Takes the front of the registry's Player list, which holds enabled damageables only.
 */
#include "game/console/hero_damageable.h"

#include "game/damage/damageable.h"

namespace game {

Damageable* HeroDamageable() {
    const auto players = Damageable::GetAll(Damageable::Team::Player);
    return players && !players->empty() ? players->front() : nullptr;
}

} // namespace game
