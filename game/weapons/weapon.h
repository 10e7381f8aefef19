// Weapon: the object of one weapon of one kind and level. Lying on the board or in a hand slot
// it is a merge entity (pickable, model on the merging root, level label shown); held in a
// unit's hand it is a weapon (not pickable, model on the hand root, trail shown).
#pragma once
#include "engine/anim/hash.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/reflect.h"
#include "game/damage/damageable.h"

namespace engine {
class Animator;
class Collider;
} // namespace engine

namespace game {

class WeaponConfig;
class WeaponLvlView;
class WeaponMergeEntity;

class Weapon : public engine::Behaviour {
public:
    MA_TYPE(Weapon)
    static constexpr int RESERVED_SHOTS = 2; // a wand's shots in the air at once

    enum class WeaponState : int32_t { MergingEntity = 0, Weapon = 1 };
    enum class WeaponAnim : int32_t { Merge = 0, Pickup = 1 };

    static constexpr const char* MERGE_STATE = "Bird";
    static constexpr const char* PICKUP_STATE = "FromeGroundToMerge";

    // The board side of the weapon (merge/'s WeaponMergeEntity on this object, named here
    // only as the default type so that weapons/ needs nothing of the board); null without one.
    template <class Part = WeaponMergeEntity>
    Part* MergeLogic() const {
        return gameObject().GetComponent<Part>();
    }
    int Level() const { return _level; }
    game::WeaponConfig* WeaponConfig() const { return _weaponConfig.Get(); }
    engine::Transform* ShootPoint() const { return _shootPoint.Get(); }
    WeaponState State() const { return _state; }

    // Binds the asset and level, gives the board side its level, prepares and hides the label.
    void Init(game::WeaponConfig* config, int level);
    void SwitchState(WeaponState state);
    void ShowLvlCanvas();
    void PlayAnimation(WeaponAnim type);
    // Fires the asset's projectile from the shoot point at the damageable.
    void Shoot(Damageable::Team team, Damageable* damageable);

private:
    void PlaceVisual(engine::Transform* root);
    void SetLabelShown(bool shown);

    engine::Ref<game::WeaponConfig> _weaponConfig;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::GameObject> _visual;
    engine::Ref<engine::Transform> _rootForWeaponState;
    engine::Ref<engine::Transform> _rootForMergingState;
    engine::Ref<engine::GameObject> _trail;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Transform> _shootPoint;
    engine::Ref<WeaponLvlView> _weaponLvlField;
    int _mergeAnimHash = engine::anim::StringToHash(MERGE_STATE);
    int _pickupAnimHash = engine::anim::StringToHash(PICKUP_STATE);
    WeaponState _state = WeaponState::MergingEntity;
    int _level = 1;
};

} // namespace game
