// One line about a damageable for the console: "Level/Hero: HP 80/100, team Player, alive".
#pragma once
#include <string>

namespace game {

class Damageable;

std::string DamageableText(const Damageable& damageable);

} // namespace game
