/*
 * Decides when a weapon is at its final level and carries out a merge on the target's tile.
 * UpdateEntity spawns the next-level weapon first and touches the tile only once that has worked,
 * then seats the result, plays the feedback, removes the old weapon and counts the merge. Both
 * methods depend on the types config fetched in Awake.
 */
#include "game/merge/weapon_merge_grid.h"

#include "game/audio/sound_player.h"
#include "game/audio/vibration.h"

#include "engine/core/world.h"
#include "game/merge/merge_tile.h"
#include "game/merge/particle_manager.h"
#include "game/merge/weapon_merge_entity.h"
#include "game/meta/variable_tracker.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_types_config.h"

namespace game {

MA_REGISTER(WeaponMergeGrid, MergeGrid)

void WeaponMergeGrid::Reflect(engine::reflect::TypeBuilder<WeaponMergeGrid>&) {}

void WeaponMergeGrid::Awake() {
    MergeGrid::Awake();
    _weaponTypesConfig.Reset(WeaponTypesConfig::InstanceOrNull());
}

// An entity that is not a weapon counts as final, and so does any weapon while the config is
// absent. With a last level of 5, level 5 gives true and level 4 gives false.
bool WeaponMergeGrid::ReachMaxLevel(const MergeEntity& entity) const {
    const auto* weapon = dynamic_cast<const WeaponMergeEntity*>(&entity);
    const WeaponTypesConfig* config = _weaponTypesConfig.Get();
    // Equality, not "at least": only the last level of a chain is final.
    return !weapon || !config || weapon->Level() == config->GetMaxLevel(weapon->WeaponType());
}

void WeaponMergeGrid::UpdateEntity(MergeEntity& entity) {
    auto* merged = dynamic_cast<WeaponMergeEntity*>(&entity);
    const WeaponTypesConfig* config = _weaponTypesConfig.Get();
    MergeTile* tile = entity.CurrentTile();
    if (!merged || !config || !tile) return;
    // A missing next level is reported by the config; the target weapon then stays as it was.
    WeaponConfig* next =
        config->GetWeaponConfigWithChance(merged->WeaponType(), merged->Level() + 1);
    Weapon* result = config->SpawnWeapon(next, &transform());
    if (!result || !result->MergeLogic()) return;
    // Needed because Init leaves a weapon's dragging switched off.
    result->MergeLogic()->SetDragState(true);
    tile->Clear();
    tile->SetEntity(result->MergeLogic(), true);
    if (ParticleManager* particles = ParticleManager::Current())
        particles->Play(EffectType::MergeEffect, tile->Pos(), &tile->transform());
    SoundPlayer::PlayMergeSound(result->Level());
    Vibration::VibratePeek();
    // Removes only the target weapon that the result replaces; the weapon merged into it is not
    // handled in this method.
    RemoveMerged(merged->gameObject());
    VariableTracker::AddValue(MergesMadeKey, 1);
}

} // namespace game
