/*
 * Narrows the base tile's merge test to two weapons of the same kind.
 */
#include "game/merge/weapon_merge_tile.h"

#include "game/merge/weapon_merge_entity.h"

namespace game {

MA_REGISTER(WeaponMergeTile, MergeTile)

void WeaponMergeTile::Reflect(engine::reflect::TypeBuilder<WeaponMergeTile>&) {}

bool WeaponMergeTile::CanMerge(MergeEntity* mergingEntity) const {
    if (!MergeTile::CanMerge(mergingEntity)) return false;
    const auto* here = dynamic_cast<const WeaponMergeEntity*>(Entity());
    const auto* merging = dynamic_cast<const WeaponMergeEntity*>(mergingEntity);
    // Both casts must succeed, so an empty tile or an entity that is no weapon refuses the merge.
    return here && merging && here->WeaponType() == merging->WeaponType();
}

} // namespace game
