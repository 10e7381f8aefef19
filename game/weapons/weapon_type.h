// Weapon kinds and attack kinds. A weapon is one level (from 1) of one kind.
#pragma once
#include <cstdint>

namespace game {

enum class WeaponType : int32_t { Axes = 0, Sword = 1, Wand = 2 };

enum class AttackType : int32_t { Melee = 0, Ranged = 1 };

} // namespace game
