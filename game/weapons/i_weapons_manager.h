// IWeaponsManager: what the hand slots beside the board need of the hero's weapons manager:
// equipping the hand of a placement with a weapon asset. The hand gets a weapon object of its
// own, so the weapon shown in the slot stays there.
#pragma once
#include "game/weapons/weapon_placement.h"

namespace game {

class WeaponConfig;

class IWeaponsManager {
public:
    virtual ~IWeaponsManager() = default;
    // Does nothing for no asset.
    virtual void SpawnWeapon(WeaponPlacement placement, WeaponConfig* weaponConfig) = 0;
};

} // namespace game
