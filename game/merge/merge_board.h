// MergeBoard: the level's board with its hand slots and receive animation, and the only way new
// weapons reach the board: the level's starting weapons go into the hand slots, and every
// weapon an enemy drops claims a random free tile and flies there (a full board destroys it).
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"
#include "game/weapons/weapon_placement.h"

#include <vector>

namespace game {

class IWeaponsManager;
class MergeGrid;
class MergeTile;
class Weapon;
class WeaponConfig;
class WeaponReceiveAnimation;
class WeaponSlot;
class WeaponTypesConfig;

class MergeBoard : public engine::Behaviour {
public:
    MA_TYPE(MergeBoard)

    // Loads the weapon types asset and binds every slot to this board and the hero's hands.
    void Init(IWeaponsManager* weaponsManager);
    // Makes the weapon and equips it into the first slot of that hand.
    void TryPlaceInWeaponSlot(WeaponPlacement placement, WeaponConfig* weaponConfig);
    // Puts the weapon on a random free tile (at once with force, else only recorded there) and
    // makes it draggable; destroys it and returns false when the board is full.
    bool TryPlaceInGrid(Weapon* weapon, bool force);
    // Claims a random free tile at once and flies the weapon there.
    void ReceiveWeapon(Weapon* weapon);

    MergeGrid* Grid() const { return _mergeGrid.Get(); }
    WeaponSlot* GetSlot(WeaponPlacement placement) const;
    WeaponReceiveAnimation* ReceiveAnimation() const { return _receiveAnimation.Get(); }

private:
    void Land(Weapon& weapon, MergeTile& claimed);

    engine::Ref<MergeGrid> _mergeGrid;
    std::vector<engine::Ref<WeaponSlot>> _weaponSlots;
    engine::Ref<WeaponReceiveAnimation> _receiveAnimation;
    engine::Ref<WeaponTypesConfig> _config;
};

} // namespace game
