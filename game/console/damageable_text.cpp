/*
 * Formats a damageable's path, health, team and state as a single line, with the team's name
 * looked up in the reflected enum table.
 */
#include "game/console/damageable_text.h"

#include "game/damage/damageable.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_info.h"

#include <fmt/format.h>

namespace game {

std::string DamageableText(const Damageable& damageable) {
    const auto* teams = engine::reflect::Registry::FindEnum(typeid(Damageable::Team));
    // If the enum has no table, or the table has no name for the value, the team is printed as its
    // number.
    const std::string* team = teams ? teams->NameOf(int64_t(damageable.CurrentTeam())) : nullptr;
    return fmt::format(
        "{}: HP {}/{}, team {}, {}{}", damageable.gameObject().transform().Path(), damageable.HP(),
        damageable.MAXHp(), team ? *team : std::to_string(int(damageable.CurrentTeam())),
        damageable.IsAlive() ? "alive" : "dead", damageable.IsImmortal() ? ", immortal" : "");
}

} // namespace game
