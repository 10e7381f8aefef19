// WeaponPlacement: names a hand, and the hand slot beside the board that equips it. The
// weapons manager exposes it as its nested WeaponsManager::WeaponPlacement.
#pragma once
#include <cstdint>

namespace game {

enum class WeaponPlacement : int32_t { RightHand = 0, LeftHand = 1 };

} // namespace game
