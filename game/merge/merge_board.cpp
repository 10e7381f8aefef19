/*
 * Brings weapons into play along two paths: a starting weapon is spawned from the configuration
 * and handed to a hand slot, while a received one claims a free tile and is attached to it only
 * when its flight ends. Claiming before the flight keeps two flying weapons from being given the
 * same tile. Init has to run before a starting weapon is placed, since it looks up the
 * configuration and binds the slots.
 */
#include "game/merge/merge_board.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/merge/merge_grid.h"
#include "game/merge/merge_tile.h"
#include "game/merge/particle_manager.h"
#include "game/merge/weapon_merge_entity.h"
#include "game/merge/weapon_receive_animation.h"
#include "game/merge/weapon_slot.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_types_config.h"

namespace game {

MA_REGISTER(MergeBoard, engine::Behaviour)

void MergeBoard::Reflect(engine::reflect::TypeBuilder<MergeBoard>& t) {
    t.Field("_mergeGrid", &MergeBoard::_mergeGrid)
        .Field("_weaponSlots", &MergeBoard::_weaponSlots)
        .Field("_receiveAnimation", &MergeBoard::_receiveAnimation);
}

void MergeBoard::Init(IWeaponsManager* weaponsManager) {
    _config.Reset(WeaponTypesConfig::InstanceOrNull());
    for (const auto& slot : _weaponSlots)
        if (WeaponSlot* s = slot.Get()) s->Init(this, weaponsManager);
}

// The first match in list order wins, so a second slot for the same hand is not reached through
// here.
WeaponSlot* MergeBoard::GetSlot(WeaponPlacement placement) const {
    for (const auto& slot : _weaponSlots)
        if (slot && slot->Placement() == placement) return slot.Get();
    return nullptr;
}

void MergeBoard::TryPlaceInWeaponSlot(WeaponPlacement placement, WeaponConfig* weaponConfig) {
    WeaponSlot* slot = GetSlot(placement);
    const WeaponTypesConfig* config = _config.Get();
    if (!config) {
        // Its look-up reported why; one line for both hands says what follows from it.
        engine::Log::ErrorOnce("MergeBoard on '{}': no starting weapons (no weapon types "
                               "configuration)",
                               gameObject().Name());
        return;
    }
    if (!slot || !weaponConfig) {
        engine::Log::Error("MergeBoard on '{}': cannot place a starting weapon in the {} slot ({})",
                           gameObject().Name(),
                           placement == WeaponPlacement::LeftHand ? "left-hand" : "right-hand",
                           !slot ? "no slot of that hand" : "no weapon asset");
        return;
    }
    // The slot is touched only if a weapon was actually made, so a failed spawn leaves it as it
    // was.
    if (Weapon* weapon = config->SpawnWeapon(weaponConfig, &transform())) slot->SetWeapon(weapon);
}

// On failure the weapon is already marked for destruction, so a caller must not go on using it
// after false. This covers a weapon without merge logic as well as a full or unset board.
bool MergeBoard::TryPlaceInGrid(Weapon* weapon, bool force) {
    if (!weapon) return false;
    MergeGrid* grid = _mergeGrid.Get();
    MergeTile* tile = nullptr;
    WeaponMergeEntity* entity = weapon->MergeLogic();
    if (!grid || !entity || !grid->TryGetRandomTile(tile)) {
        engine::Destroy(&weapon->gameObject());
        return false;
    }
    tile->SetEntity(entity, force);
    // Dragging is enabled at the claim, not at the landing, so a received weapon can change tiles
    // while its flight is still running; Land checks for that.
    entity->SetDragState(true);
    return true;
}

void MergeBoard::ReceiveWeapon(Weapon* weapon) {
    // Without force only the links between tile and weapon are set; the weapon's object stays
    // where it is so that it can fly from there.
    if (!TryPlaceInGrid(weapon, false)) return;
    MergeTile* claimed = weapon->MergeLogic()->CurrentTile();
    WeaponReceiveAnimation* animation = _receiveAnimation.Get();
    // The landing callback can run long after this call returns, so it holds Refs: if the board or
    // the tile has been destroyed by then, it does nothing.
    engine::Ref<MergeTile> tile(claimed);
    engine::Ref<MergeBoard> self(this);
    auto land = [self, tile](Weapon* w) {
        if (MergeBoard* board = self.Get(); board && w && tile) board->Land(*w, *tile.Get());
    };
    // With no animation set, the weapon lands at once through the same callback.
    if (!animation) {
        land(weapon);
        return;
    }
    engine::Transform* target = &claimed->transform();
    engine::Ref<engine::Transform> targetRef(target);
    animation->PlayAnimation(
        weapon,
        [targetRef, last = target->Position()]() mutable {
            // Follows the tile if it moves, and remembers the last position so that the flight
            // still has an end point once the tile is destroyed.
            if (engine::Transform* t = targetRef.Get()) last = t->Position();
            return last;
        },
        false, land);
}

void MergeBoard::Land(Weapon& weapon, MergeTile& claimed) {
    WeaponMergeEntity* entity = weapon.MergeLogic();
    // A weapon that was moved or merged away while flying never lands on a tile it no longer
    // owns.
    if (!entity || entity->CurrentTile() != &claimed) return;
    // The claim recorded only the link, so this is where the weapon is attached to the tile. The
    // effect and the pickup animation follow it.
    entity->UpdateParent(claimed.transform());
    weapon.ShowLvlCanvas();
    if (ParticleManager* particles = ParticleManager::Current())
        particles->Play(EffectType::AddToBoardEffect, claimed.Pos(), nullptr);
    weapon.PlayAnimation(Weapon::WeaponAnim::Pickup);
}

} // namespace game
