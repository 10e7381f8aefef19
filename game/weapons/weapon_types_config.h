// WeaponTypesConfig: per weapon kind the ordered chain of its level assets, the chances that a
// dropped weapon has each level and that a merge yields another kind, the hand slots' place
// mode, and making a weapon object from a level asset.
//
// Content that breaks the chains' invariants (a level beyond a chain, level chances that draw
// nothing, no other kind to switch to) is reported once per problem as a content error naming
// this asset, and the game goes on with the nearest sound choice.
#pragma once
#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"
#include "game/base/object_config.h"
#include "game/weapons/weapon_config.h"
#include "game/weapons/weapon_type.h"

#include <set>
#include <string>
#include <vector>

namespace game {

class Weapon;

struct WeaponConfigPreset {
    MA_TYPE(WeaponConfigPreset)
    WeaponType Type = WeaponType::Axes;
    // Element i is level i + 1; the length is the kind's last level.
    std::vector<engine::Ref<WeaponConfig>> WeaponConfigs;
};

class WeaponTypesConfig : public ObjectConfig<WeaponTypesConfig> {
public:
    MA_TYPE(WeaponTypesConfig)

    // What a hand slot does with the weapon it shows when another one is dropped on it.
    enum class PlaceMode : int32_t { Merge = 0, Destroy = 1, ReturnToGrid = 2 };

    PlaceMode PlaceModeInWeaponSlot() const { return _placeModeInWeaponSlot; }

    // None when no preset has the kind (or, reported, when the level is outside its chain).
    WeaponConfig* GetWeaponConfig(WeaponType weaponType, int level) const;
    // A dropped weapon: a uniformly chosen kind, its level by the level chances.
    WeaponConfig* GetRandomWeaponConfig() const;
    // That level of the kind, or by chance of another kind.
    WeaponConfig* GetWeaponConfigWithChance(WeaponType weaponType, int level) const;
    WeaponType GetAnotherWeaponType(WeaponType originalType) const;
    // 1 upwards, or 0 when the asset is in no chain.
    int GetLevel(const WeaponConfig* weaponConfig) const;
    int GetMaxLevel(WeaponType weaponType) const;
    // Clones the asset's template under parent (keeping its local placement) and initialises
    // it; none, reported, when the asset or its template is missing.
    Weapon* SpawnWeapon(WeaponConfig* weaponConfig, engine::Transform* parent) const;

    // Each kind has one chain, and every asset in a chain is of that chain's kind ("Type"): an
    // asset of another kind would make weapons of no level.
    bool OnLoaded(std::string& error) override;

private:
    friend struct WeaponTypesConfigTestAccess;

    const WeaponConfigPreset* FindPreset(WeaponType weaponType) const;
    void ReportContentError(const std::string& problem) const;

    PlaceMode _placeModeInWeaponSlot = PlaceMode::Merge;
    float _chanceToGetAnotherWeaponType = 0.5f;
    std::vector<float> _chanceToGetWeaponWithLvl;
    std::vector<WeaponConfigPreset> _weaponConfigPresets;
    mutable std::set<std::string> _reportedErrors;
};

const char* WeaponTypeName(WeaponType type);

} // namespace game
