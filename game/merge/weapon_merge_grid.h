// WeaponMergeGrid: the level's weapon board. A weapon at its kind's last level cannot merge; a
// merge puts one weapon of the next level (of the same kind or, by chance, another) on the
// target tile with the merge effect.
#pragma once
#include "engine/reflect/reflect.h"
#include "game/merge/merge_grid.h"

namespace game {

class WeaponTypesConfig;

class WeaponMergeGrid : public MergeGrid {
public:
    MA_TYPE(WeaponMergeGrid)
    // The tracked variable every merge adds 1 to.
    static constexpr const char* MergesMadeKey = "Merges Made";

    bool ReachMaxLevel(const MergeEntity& entity) const override;
    void UpdateEntity(MergeEntity& entity) override;

protected:
    void Awake() override;

private:
    engine::Ref<WeaponTypesConfig> _weaponTypesConfig;
};

} // namespace game
