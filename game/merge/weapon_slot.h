// WeaponSlot: one of the hero's two hand slots beside the board. A weapon dropped on it is
// shown there and the hero's hand of the slot's placement gets the same weapon asset; the
// weapon the slot showed before is merged, destroyed or sent back to the board by the place
// mode of the weapon types asset.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"
#include "game/weapons/weapon_placement.h"

namespace game {

class IWeaponsManager;
class MergeBoard;
class Weapon;
class WeaponTypesConfig;

class WeaponSlot : public engine::Behaviour {
public:
    MA_TYPE(WeaponSlot)

    WeaponPlacement Placement() const { return _placement; }
    Weapon* CurrentWeapon() const { return _weapon.Get(); }

    void Init(MergeBoard* mergeBoard, IWeaponsManager* weaponsManager);
    void SetWeapon(Weapon* weapon);
    // Dropping `weapon` here would merge it with the weapon shown (the Merge place mode).
    bool WouldMerge(Weapon* weapon) const;

private:
    // The dropped weapon, or the merge of it with the shown one; the shown one is gone after.
    Weapon* ReplaceShown(Weapon* dropped);
    Weapon* MergeWithShown(Weapon* dropped, Weapon& shown);
    IWeaponsManager* Manager() const;

    WeaponPlacement _placement = WeaponPlacement::RightHand;
    engine::Ref<MergeBoard> _mergeBoard;
    // The hero's weapons manager: its object's life guards the interface pointer.
    IWeaponsManager* _weaponsManager = nullptr;
    engine::Ref<engine::Object> _weaponsManagerLife;
    engine::Ref<Weapon> _weapon;
    engine::Ref<WeaponTypesConfig> _weaponTypesConfig;
};

} // namespace game
