/*
 * Ties a board weapon to its drag object. Init binds the weapon and subscribes CheckTile to the
 * end of a drag; a drop then runs from CheckTile through DropOn and FindDropTarget to a hand slot
 * or to TryPlace. The drag object subscribed to is kept in a reference of its own, so Unsubscribe
 * detaches from that very object even if _dragObject has changed since.
 */
#include "game/merge/weapon_merge_entity.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_material.h"
#include "game/merge/drag_object.h"
#include "game/merge/merge_tile.h"
#include "game/merge/weapon_slot.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_config.h"

namespace game {

MA_REGISTER(WeaponMergeEntity, MergeEntity)

void WeaponMergeEntity::Reflect(engine::reflect::TypeBuilder<WeaponMergeEntity>& t) {
    t.Field("_dragObject", &WeaponMergeEntity::_dragObject)
        .Method("CheckTile", &WeaponMergeEntity::CheckTile)
        .Method("SetDragState", &WeaponMergeEntity::SetDragState);
}

game::WeaponType WeaponMergeEntity::WeaponType() const {
    const Weapon* weapon = _weapon.Get();
    const WeaponConfig* config = weapon ? weapon->WeaponConfig() : nullptr;
    // Axes is the fallback as well as a real kind, so the result alone does not show whether a
    // weapon is bound.
    return config ? config->Type : game::WeaponType::Axes;
}

bool WeaponMergeEntity::IsDragging() const {
    const DragObject* drag = _dragObject.Get();
    return drag && drag->IsDragging();
}

void WeaponMergeEntity::Init(Weapon* weapon, int level) {
    _weapon.Reset(weapon);
    SetLevel(level);
    // Dragging stays off until a later SetDragState(true), which the merge grid calls for a
    // freshly merged weapon.
    SetDragState(false);
    Subscribe();
}

void WeaponMergeEntity::SetDragState(bool active) {
    if (DragObject* drag = _dragObject.Get()) drag->SetActive(active);
}

void WeaponMergeEntity::CheckTile() {
    if (DragObject* drag = _dragObject.Get()) DropOn(drag->GetCollidersContainer());
}

WeaponMergeEntity::DropTarget
WeaponMergeEntity::FindDropTarget(const std::vector<engine::Collider*>& colliders) {
    for (engine::Collider* collider : colliders) {
        if (!collider) continue;
        engine::GameObject& object = collider->gameObject();
        // The list order decides between objects: a slot followed by a tile gives the slot, a tile
        // followed by a slot gives the tile. Only an object carrying both components is settled by
        // the tile being tested first.
        if (auto* tile = object.GetComponent<MergeTile>()) return {tile, nullptr};
        if (auto* slot = object.GetComponent<WeaponSlot>()) return {nullptr, slot};
    }
    return {};
}

void WeaponMergeEntity::DropOn(const std::vector<engine::Collider*>& colliders) {
    const DropTarget target = FindDropTarget(colliders);
    if (target.slot)
        target.slot->SetWeapon(_weapon.Get());
    else
        TryPlace(target.tile);
}

void WeaponMergeEntity::TryPlace(MergeTile* selectedTile) {
    // A null tile skips this test and the next and falls to the last branch. A weapon without a
    // tile of its own is then left where it is.
    if (selectedTile && selectedTile->CanMerge(this)) {
        selectedTile->Merge(this);
    } else if (selectedTile && selectedTile->IsFree()) {
        selectedTile->SetEntity(this, true);
    } else if (MergeTile* own = CurrentTile()) {
        // No swap: a weapon that can neither merge nor move goes back to its own tile.
        own->SetEntity(this, true);
    }
}

void WeaponMergeEntity::UpdateParent(engine::Transform& parent) {
    MergeEntity::UpdateParent(parent);
    if (Weapon* weapon = _weapon.Get()) {
        weapon->SwitchState(Weapon::WeaponState::MergingEntity);
        weapon->PlayAnimation(Weapon::WeaponAnim::Merge);
    }
}

void WeaponMergeEntity::TryClearTile() {
    if (MergeTile* tile = CurrentTile()) tile->Clear();
}

void WeaponMergeEntity::OnDestroy() { Unsubscribe(); }

void WeaponMergeEntity::Subscribe() {
    // Dropping the earlier subscription first keeps a repeated Init from handling one drop twice.
    Unsubscribe();
    DragObject* drag = _dragObject.Get();
    if (!drag) return;
    drag->OnDragEnded.Subscribe(
        engine::Delegate<void()>::Bind(this, &WeaponMergeEntity::CheckTile));
    _subscribedTo.Reset(drag);
}

void WeaponMergeEntity::Unsubscribe() {
    // Removal relies on a delegate bound to the same object and method matching the one
    // subscribed, so both places must bind alike.
    if (DragObject* drag = _subscribedTo.Get())
        drag->OnDragEnded.Unsubscribe(
            engine::Delegate<void()>::Bind(this, &WeaponMergeEntity::CheckTile));
    _subscribedTo.Reset();
}

} // namespace game
