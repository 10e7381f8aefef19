/*
 * Turns the live merge board into a plain snapshot from which a move can be chosen. ReadBoard
 * walks the grid's tiles, keeps the weapons that can be dragged at this moment, then reads both
 * hands. Strengths come from the weapon configurations, and a missing grid simply leaves the
 * weapon list empty.
 */
#include "game/bot/board_view.h"

#include "game/merge/drag_object.h"
#include "game/merge/merge_board.h"
#include "game/merge/merge_grid.h"
#include "game/merge/merge_tile.h"
#include "game/merge/weapon_merge_entity.h"
#include "game/merge/weapon_slot.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_config.h"
#include "game/weapons/weapon_types_config.h"

namespace game::bot {
namespace {

// A weapon flying in has claimed its tile but lies under it only once it has landed; a press
// aimed at it in the air misses, for it moves on.
bool CanPickUp(const WeaponMergeEntity& entity, const MergeTile& tile) {
    const DragObject* drag = entity.Drag();
    const Weapon* weapon = entity.GetWeapon();
    // The parent test tells a landed weapon from one in flight: the tile's entity is set earlier
    // than the weapon's transform is placed under the tile.
    return weapon && weapon->transform().Parent() == &tile.transform() && drag && drag->Active() &&
           !drag->IsDragging() && drag->IsActiveAndEnabled();
}

// The strength of the kind's next level; 0 at its last level (or without the configuration).
float MergedStrength(const WeaponTypesConfig* types, WeaponType kind, int level) {
    // With a maximum level of 5, a level 4 weapon gets the strength of level 5, while a level 5
    // weapon stops here with 0.
    if (!types || level >= types->GetMaxLevel(kind)) return 0;
    const WeaponConfig* next = types->GetWeaponConfig(kind, level + 1);
    return next ? WeaponStrength(*next) : 0.f;
}

// A missing slot, an empty slot and a weapon without configuration all give the same default
// HandWeapon.
HandWeapon ReadHand(const WeaponSlot* slot) {
    const Weapon* weapon = slot ? slot->CurrentWeapon() : nullptr;
    const WeaponConfig* config = weapon ? weapon->WeaponConfig() : nullptr;
    if (!config) return {};
    return HandWeapon{true, config->Type, weapon->Level(), WeaponStrength(*config)};
}

} // namespace

float WeaponStrength(const WeaponConfig& config) {
    return WeaponStrength(config.Damage, config.AttackSpeed);
}

BoardView ReadBoard(const MergeBoard& board) {
    BoardView view;
    // May be null; the weapons are still listed then, with a merged strength of 0.
    const WeaponTypesConfig* types = WeaponTypesConfig::InstanceOrNull();
    const MergeGrid* grid = board.Grid();
    if (grid && grid->Grid()) {
        const auto& tiles = grid->Grid()->GetAllTiles();
        for (size_t i = 0; i < tiles.size(); ++i) {
            const MergeTile* tile = tiles[i].Get();
            const auto* entity =
                tile ? dynamic_cast<const WeaponMergeEntity*>(tile->Entity()) : nullptr;
            // CanPickUp has also established that the weapon is not null, which the dereference
            // below relies on.
            if (!entity || !CanPickUp(*entity, *tile)) continue;
            const Weapon& weapon = *entity->GetWeapon();
            const WeaponConfig* config = weapon.WeaponConfig();
            if (!config) continue;
            // The index is the position among all tiles, skipped ones included: weapons on tiles 0
            // and 3 are stored with 0 and 3, not 0 and 1. A move can thus be traced back to its
            // tile through GetAllTiles.
            view.weapons.push_back(BoardWeapon{
                static_cast<int>(i), config->Type, weapon.Level(), WeaponStrength(*config),
                MergedStrength(types, config->Type, weapon.Level())});
        }
    }
    for (WeaponPlacement hand : {WeaponPlacement::RightHand, WeaponPlacement::LeftHand})
        view.Hand(hand) = ReadHand(board.GetSlot(hand));
    return view;
}

} // namespace game::bot
