/*
 * Switches one weapon object between lying on the merge board and being held in a hand, and fires
 * its projectile. Init binds the asset and level that the label and the shots rely on, so it comes
 * first; it also leaves the label hidden, and a later SwitchState decides whether it shows. The
 * object stays the same in both states: only its model's parent, collider, trail and label change.
 */
#include "game/weapons/weapon.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_material.h"
#include "engine/scene/instantiate.h"
#include "game/weapons/i_weapon_board_part.h"
#include "game/weapons/projectile.h"
#include "game/weapons/weapon_config.h"
#include "game/weapons/weapon_lvl_view.h"

namespace game {

MA_ENUM(Weapon::WeaponState, {"MergingEntity", Weapon::WeaponState::MergingEntity},
        {"Weapon", Weapon::WeaponState::Weapon})
MA_ENUM(Weapon::WeaponAnim, {"Merge", Weapon::WeaponAnim::Merge},
        {"Pickup", Weapon::WeaponAnim::Pickup})
MA_REGISTER(Weapon, engine::Behaviour)

void Weapon::Reflect(engine::reflect::TypeBuilder<Weapon>& t) {
    t.Field("_collider", &Weapon::_collider)
        .Field("_visual", &Weapon::_visual)
        .Field("_rootForWeaponState", &Weapon::_rootForWeaponState)
        .Field("_rootForMergingState", &Weapon::_rootForMergingState)
        .Field("_trail", &Weapon::_trail)
        .Field("_animator", &Weapon::_animator)
        .Field("_shootPoint", &Weapon::_shootPoint)
        .Field("_weaponLvlField", &Weapon::_weaponLvlField)
        .Method("ShowLvlCanvas", &Weapon::ShowLvlCanvas);
}

// The config and level are stored before the board part and the label are initialised, because
// both receive this weapon and may read them from it.
void Weapon::Init(game::WeaponConfig* config, int level) {
    _weaponConfig.Reset(config);
    _level = level;
    // Its shots are made now, at load or at loot, not on the first shot in a fight.
    if (config) Projectile::Reserve(config->Projectile.Get(), RESERVED_SHOTS);
    // The visual moves between the two roots: room in both, so that a landing allocates nothing.
    for (engine::Transform* root : {_rootForWeaponState.Get(), _rootForMergingState.Get()})
        if (root) root->ReserveChildren(root->ChildCount() + 1);
    if (auto* boardPart = MergeLogic<IWeaponBoardPart>()) boardPart->Init(this, level);
    if (WeaponLvlView* label = _weaponLvlField.Get()) {
        label->Init(this);
        SetLabelShown(false);
    }
}

// A value that is neither state returns before anything changes, so the stored state, collider and
// model stay in step. Collider, trail and label are each optional.
void Weapon::SwitchState(WeaponState state) {
    const bool held = state == WeaponState::Weapon;
    if (!held && state != WeaponState::MergingEntity) return;
    _state = state;
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(!held);
    PlaceVisual(held ? _rootForWeaponState.Get() : _rootForMergingState.Get());
    if (engine::GameObject* trail = _trail.Get()) trail->SetActive(held);
    if (held)
        SetLabelShown(false);
    else
        ShowLvlCanvas();
}

// Also callable by name through reflection. It refreshes the text every time, so the label follows
// the level current at that moment.
void Weapon::ShowLvlCanvas() {
    SetLabelShown(true);
    if (WeaponLvlView* label = _weaponLvlField.Get()) label->UpdateValue();
}

void Weapon::PlayAnimation(WeaponAnim type) {
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    if (type == WeaponAnim::Pickup)
        animator->Play(_pickupAnimHash, 0, 0);
    else if (type == WeaponAnim::Merge)
        animator->Play(_mergeAnimHash, 0, 0);
}

// Without a config or a projectile asset nothing is fired. A weapon with no shoot point fires from
// its own position, and a null from Launch drops the shot.
void Weapon::Shoot(Damageable::Team team, Damageable* damageable) {
    game::WeaponConfig* config = _weaponConfig.Get();
    const engine::GameObject* projectile = config ? config->Projectile.Get() : nullptr;
    if (!projectile) return;
    const engine::Transform* from = _shootPoint.Get();
    const engine::Vec3 position = from ? from->Position() : transform().Position();
    if (Projectile* flight = Projectile::Launch(projectile, position))
        flight->Fire(config, team, damageable);
}

// With no model or no root the model stays under its present parent. Otherwise its local position
// and rotation are reset, so it sits exactly on the new root; its local scale is left alone.
void Weapon::PlaceVisual(engine::Transform* root) {
    engine::GameObject* visual = _visual.Get();
    if (!visual || !root) return;
    visual->transform().SetParent(root, false);
    visual->transform().SetLocalPosition(engine::Vec3(0));
    visual->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
}

void Weapon::SetLabelShown(bool shown) {
    if (WeaponLvlView* label = _weaponLvlField.Get()) label->gameObject().SetActive(shown);
}

} // namespace game
