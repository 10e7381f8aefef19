// IWeaponBoardPart: the side of a weapon that lies on the merge board (merge/'s
// WeaponMergeEntity, a component on the weapon's object). The weapon gives it its level when it
// is initialised; the board code reaches it through Weapon::MergeLogic.
#pragma once

namespace game {

class Weapon;

class IWeaponBoardPart {
public:
    virtual ~IWeaponBoardPart() = default;
    // Binds the weapon and takes its level; the part is not draggable until the board says so.
    virtual void Init(Weapon* weapon, int level) = 0;
};

} // namespace game
