/*
 * Makes a weapon under this object and places it on a random free tile. The placing half is
 * separate so that board.spawn can use it with a weapon of an exact kind and level.
 */
#include "game/merge/debug_commands.h"

#include "game/merge/merge_tile.h"
#include "game/merge/weapon_merge_entity.h"
#include "game/merge/weapon_merge_grid.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_types_config.h"

namespace game {

MA_REGISTER(DebugCommands, engine::Behaviour)

void DebugCommands::Reflect(engine::reflect::TypeBuilder<DebugCommands>& t) {
    t.Field("_weaponMergeGrid", &DebugCommands::_weaponMergeGrid)
        .Field("_weaponType", &DebugCommands::_weaponType)
        .Method("SpawnWeaponOnGrid", &DebugCommands::SpawnWeaponOnGrid);
}

void DebugCommands::SpawnWeaponOnGrid() {
    const WeaponTypesConfig* config = WeaponTypesConfig::InstanceOrNull();
    if (!config) return;
    Weapon* weapon =
        config->SpawnWeapon(config->GetWeaponConfigWithChance(_weaponType, 1), &transform());
    AddWeaponToGrid(weapon);
}

void DebugCommands::AddWeaponToGrid(Weapon* weapon) {
    WeaponMergeGrid* grid = _weaponMergeGrid.Get();
    // A failed spawn arrives here as null, which is why SpawnWeaponOnGrid passes its result on
    // untested.
    if (!weapon || !weapon->MergeLogic() || !grid) return;
    MergeTile* tile = nullptr;
    // The tile pointer is used only after a successful pick.
    if (!grid->TryGetRandomTile(tile)) return;
    tile->SetEntity(weapon->MergeLogic(), true);
    weapon->MergeLogic()->SetDragState(true);
}

} // namespace game
