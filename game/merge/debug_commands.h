// DebugCommands: a level's debug spawner of weapons onto the board.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"
#include "game/weapons/weapon_type.h"

namespace game {

class Weapon;
class WeaponMergeGrid;

class DebugCommands : public engine::Behaviour {
public:
    MA_TYPE(DebugCommands)

    // A level-1 weapon of the authored kind (or, by the usual chance, another) onto the board.
    void SpawnWeaponOnGrid();
    // Puts the weapon on a random free tile; on a full board it stays where it was made.
    void AddWeaponToGrid(Weapon* weapon);

private:
    engine::Ref<WeaponMergeGrid> _weaponMergeGrid;
    WeaponType _weaponType = WeaponType::Axes;
};

} // namespace game
