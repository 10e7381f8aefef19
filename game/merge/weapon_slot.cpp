/*
 * Equips a weapon in a hand slot. SetWeapon lets ReplaceShown deal with the weapon shown before,
 * which may exchange the dropped weapon for a merge result, then takes the remaining weapon off
 * its tile, parents it here and has the weapons manager spawn the same config for the hand.
 * WouldMerge repeats the conditions of MergeWithShown without changing anything, so the two must
 * be kept in step. Init has to run first to provide the board, manager and config.
 */
#include "game/merge/weapon_slot.h"

#include "game/audio/sound_player.h"
#include "game/audio/vibration.h"

#include "engine/core/world.h"
#include "game/merge/merge_board.h"
#include "game/merge/merge_tile.h"
#include "game/merge/particle_manager.h"
#include "game/merge/weapon_merge_entity.h"
#include "game/weapons/i_weapons_manager.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_types_config.h"

namespace game {

MA_ENUM(WeaponPlacement, {"RightHand", WeaponPlacement::RightHand},
        {"LeftHand", WeaponPlacement::LeftHand})
MA_REGISTER(WeaponSlot, engine::Behaviour)

void WeaponSlot::Reflect(engine::reflect::TypeBuilder<WeaponSlot>& t) {
    t.Field("_placement", &WeaponSlot::_placement);
}

void WeaponSlot::Init(MergeBoard* mergeBoard, IWeaponsManager* weaponsManager) {
    _mergeBoard.Reset(mergeBoard);
    _weaponsManager = weaponsManager;
    // A plain interface pointer cannot tell whether its object still lives, so Manager() checks
    // this reference first. If the manager is not an engine::Object the cast gives null and
    // Manager() returns null as well.
    _weaponsManagerLife.Reset(dynamic_cast<engine::Object*>(weaponsManager));
    _weaponTypesConfig.Reset(WeaponTypesConfig::InstanceOrNull());
}

IWeaponsManager* WeaponSlot::Manager() const {
    return _weaponsManagerLife ? _weaponsManager : nullptr;
}

void WeaponSlot::SetWeapon(Weapon* weapon) {
    if (!weapon) return;
    // The pointer has to be taken over from here: after a merge the weapon passed in has been
    // removed and the result stands in its place.
    weapon = ReplaceShown(weapon);
    if (!weapon) return;
    _weapon.Reset(weapon);
    WeaponMergeEntity* entity = weapon->MergeLogic();
    // A peek for the player's own drop, not for the weapons a level starts with.
    if (entity && entity->CurrentTile()) Vibration::VibratePeek();
    if (entity) {
        entity->TryClearTile();
        entity->UpdateParent(transform());
        entity->SetDragState(false);
    }
    if (IWeaponsManager* manager = Manager())
        manager->SpawnWeapon(_placement, weapon->WeaponConfig());
    if (ParticleManager* particles = ParticleManager::Current())
        particles->Play(EffectType::AddToWeaponSlotEffect, transform().Position(), nullptr);
}

Weapon* WeaponSlot::ReplaceShown(Weapon* dropped) {
    Weapon* shown = _weapon.Get();
    // Dropping the weapon that is already shown must not destroy it or merge it with itself.
    if (!shown || shown == dropped) return dropped;
    const WeaponTypesConfig* config = _weaponTypesConfig.Get();
    const auto mode =
        config ? config->PlaceModeInWeaponSlot() : WeaponTypesConfig::PlaceMode::Destroy;
    switch (mode) {
    case WeaponTypesConfig::PlaceMode::ReturnToGrid:
        // The dropped weapon still holds its tile, so the shown one never lands there.
        if (MergeBoard* board = _mergeBoard.Get())
            board->TryPlaceInGrid(shown, true);
        else
            engine::Destroy(&shown->gameObject());
        break;
    case WeaponTypesConfig::PlaceMode::Destroy: engine::Destroy(&shown->gameObject()); break;
    case WeaponTypesConfig::PlaceMode::Merge:
        // The merge comes before the removal because it still reads the shown weapon's merge
        // logic. The shown weapon goes even when no merge came about and the dropped one is
        // equipped unchanged.
        dropped = MergeWithShown(dropped, *shown);
        RemoveMerged(shown->gameObject());
        break;
    }
    // A weapon sent back to the board lives on, so the slot has to let go of it explicitly.
    _weapon.Reset();
    return dropped;
}

bool WeaponSlot::WouldMerge(Weapon* weapon) const {
    Weapon* shown = _weapon.Get();
    const WeaponTypesConfig* config = _weaponTypesConfig.Get();
    if (!weapon || !shown || shown == weapon || !config ||
        config->PlaceModeInWeaponSlot() != WeaponTypesConfig::PlaceMode::Merge)
        return false;
    WeaponMergeEntity* entity = weapon->MergeLogic();
    MergeTile* tile = entity ? entity->CurrentTile() : nullptr;
    // The dropped weapon still sits on its tile, so that tile can judge whether the shown weapon
    // would merge with it.
    return tile && tile->CanMerge(shown->MergeLogic());
}

Weapon* WeaponSlot::MergeWithShown(Weapon* dropped, Weapon& shown) {
    WeaponMergeEntity* entity = dropped->MergeLogic();
    MergeTile* tile = entity ? entity->CurrentTile() : nullptr;
    const WeaponTypesConfig* config = _weaponTypesConfig.Get();
    if (!tile || !config || !tile->CanMerge(shown.MergeLogic())) return dropped;
    // Two weapons of level 2 ask for one of level 3; the kind passed in is the dropped weapon's.
    WeaponConfig* next =
        config->GetWeaponConfigWithChance(entity->WeaponType(), entity->Level() + 1);
    Weapon* merged = config->SpawnWeapon(next, &transform());
    // Without a next level (reported by the config) the dropped weapon is equipped as it is.
    if (!merged) return dropped;
    // From here on the merge is certain, so the tile is freed and the dropped weapon removed.
    tile->Clear();
    RemoveMerged(dropped->gameObject());
    SoundPlayer::PlayMergeSound(merged->Level());
    return merged;
}

} // namespace game
