// WeaponMergeEntity: a weapon as a merge entity. When the player drops it, the colliders under
// the pointer decide: the first tile merges, moves or returns it, a hand slot before any tile
// equips it.
#pragma once
#include "engine/reflect/reflect.h"
#include "game/merge/merge_entity.h"
#include "game/weapons/i_weapon_board_part.h"
#include "game/weapons/weapon_type.h"

#include <vector>

namespace engine {
class Collider;
}

namespace game {

class DragObject;
class Weapon;
class WeaponSlot;

class WeaponMergeEntity : public MergeEntity, public IWeaponBoardPart {
public:
    MA_TYPE(WeaponMergeEntity)

    Weapon* GetWeapon() const { return _weapon.Get(); }
    game::WeaponType WeaponType() const;
    DragObject* Drag() const { return _dragObject.Get(); }
    bool IsDragging() const;

    // Binds the weapon, sets the level, switches dragging off and listens for drops.
    void Init(Weapon* weapon, int level) override;
    void SetDragState(bool active);
    void CheckTile();
    // Where a drop on the colliders under the pointer goes, in the order the cast met them: the
    // first tile, unless a hand slot comes before it (then `slot` is set and `tile` is not).
    struct DropTarget {
        MergeTile* tile = nullptr;
        WeaponSlot* slot = nullptr;
    };
    static DropTarget FindDropTarget(const std::vector<engine::Collider*>& colliders);
    void DropOn(const std::vector<engine::Collider*>& colliders);
    void TryPlace(MergeTile* selectedTile);
    // Child of parent at its origin, in the merging-entity state, playing the merge animation.
    void UpdateParent(engine::Transform& parent) override;
    void TryClearTile();

protected:
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();

    engine::Ref<DragObject> _dragObject;
    engine::Ref<Weapon> _weapon;
    engine::Ref<DragObject> _subscribedTo;
};

} // namespace game
