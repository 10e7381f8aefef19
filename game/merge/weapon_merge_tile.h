// WeaponMergeTile: a board tile for weapons: equal weapons must also be of the same kind.
#pragma once
#include "engine/reflect/reflect.h"
#include "game/merge/merge_tile.h"

namespace game {

class WeaponMergeTile : public MergeTile {
public:
    MA_TYPE(WeaponMergeTile)

    bool CanMerge(MergeEntity* mergingEntity) const override;
};

} // namespace game
