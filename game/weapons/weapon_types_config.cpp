/*
 * Holds one chain of weapon assets per kind and answers which asset belongs to a kind and level,
 * which one drops at random and which one a merge yields. OnLoaded checks the chains first, and
 * the lookups lean on its rule that a kind has a single chain. Levels count from 1 while chain
 * positions count from 0, so the code converts at each crossing. Content problems found later are
 * logged through ReportContentError, and the caller gets a fallback or null.
 */
#include "game/weapons/weapon_types_config.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/instantiate.h"
#include "game/weapons/random_probability.h"
#include "game/weapons/weapon.h"

namespace game {

MA_ENUM(WeaponType, {"Axes", WeaponType::Axes}, {"Sword", WeaponType::Sword},
        {"Wand", WeaponType::Wand})
MA_ENUM(AttackType, {"Melee", AttackType::Melee}, {"Ranged", AttackType::Ranged})
MA_ENUM(WeaponTypesConfig::PlaceMode, {"Merge", WeaponTypesConfig::PlaceMode::Merge},
        {"Destroy", WeaponTypesConfig::PlaceMode::Destroy},
        {"ReturnToGrid", WeaponTypesConfig::PlaceMode::ReturnToGrid})
MA_REGISTER(WeaponConfigPreset, engine::reflect::NoBase)
MA_REGISTER(WeaponTypesConfig, ObjectConfigBase)

void WeaponConfigPreset::Reflect(engine::reflect::TypeBuilder<WeaponConfigPreset>& t) {
    t.Field("Type", &WeaponConfigPreset::Type)
        .Field("WeaponConfigs", &WeaponConfigPreset::WeaponConfigs);
}

void WeaponTypesConfig::Reflect(engine::reflect::TypeBuilder<WeaponTypesConfig>& t) {
    t.Field("_placeModeInWeaponSlot", &WeaponTypesConfig::_placeModeInWeaponSlot)
        .Field("_chanceToGetAnotherWeaponType", &WeaponTypesConfig::_chanceToGetAnotherWeaponType)
        .Field("_chanceToGetWeaponWithLvl", &WeaponTypesConfig::_chanceToGetWeaponWithLvl)
        .Field("_weaponConfigPresets", &WeaponTypesConfig::_weaponConfigPresets);
}

const char* WeaponTypeName(WeaponType type) {
    switch (type) {
    case WeaponType::Axes: return "Axes";
    case WeaponType::Sword: return "Sword";
    case WeaponType::Wand: return "Wand";
    }
    // Reached only by a value outside the enum, so that messages can still be built from it.
    return "?";
}

// Stops at the first problem and describes it in error, with the path of the entry at fault.
bool WeaponTypesConfig::OnLoaded(std::string& error) {
    for (size_t p = 0; p < _weaponConfigPresets.size(); ++p) {
        const WeaponConfigPreset& preset = _weaponConfigPresets[p];
        // Looks only at earlier presets, so q names the first holder of the kind: for Axes, Sword,
        // Axes it fails at p = 2 with q = 0.
        for (size_t q = 0; q < p; ++q)
            if (_weaponConfigPresets[q].Type == preset.Type) {
                error = fmt::format("/_weaponConfigPresets/{}/Type: {} has a chain already (at "
                                    "/_weaponConfigPresets/{})",
                                    p, WeaponTypeName(preset.Type), q);
                return false;
            }
        for (size_t i = 0; i < preset.WeaponConfigs.size(); ++i) {
            const WeaponConfig* config = preset.WeaponConfigs[i].Get();
            // An empty slot passes here; GetWeaponConfig reports it when that level is asked for.
            if (config && config->Type != preset.Type) {
                error = fmt::format("/_weaponConfigPresets/{}/WeaponConfigs/{}: {} has \"Type\": "
                                    "\"{}\", but it is level {} of the {} chain",
                                    p, i, config->Path(), WeaponTypeName(config->Type), i + 1,
                                    WeaponTypeName(preset.Type));
                return false;
            }
        }
    }
    return true;
}

// The result points into _weaponConfigPresets and is valid only while that vector is unchanged.
const WeaponConfigPreset* WeaponTypesConfig::FindPreset(WeaponType weaponType) const {
    for (const WeaponConfigPreset& preset : _weaponConfigPresets)
        if (preset.Type == weaponType) return &preset;
    return nullptr;
}

void WeaponTypesConfig::ReportContentError(const std::string& problem) const {
    // The whole text is the key, so a repeated problem is logged once, while the same problem with
    // another level or kind gets its own line.
    if (!_reportedErrors.insert(problem).second) return;
    engine::Log::Error("Content error in weapon types asset '{}': {}", Name(), problem);
}

// An unknown kind gives null without a report; a level outside the chain or an empty slot gives
// null with one.
WeaponConfig* WeaponTypesConfig::GetWeaponConfig(WeaponType weaponType, int level) const {
    const WeaponConfigPreset* preset = FindPreset(weaponType);
    if (!preset) return nullptr;
    const int count = static_cast<int>(preset->WeaponConfigs.size());
    if (level < 1 || level > count) {
        ReportContentError(fmt::format("{} has no level {} (its chain has {} levels)",
                                       WeaponTypeName(weaponType), level, count));
        return nullptr;
    }
    WeaponConfig* config = preset->WeaponConfigs[level - 1].Get();
    if (!config)
        ReportContentError(
            fmt::format("level {} of {} names no weapon asset", level, WeaponTypeName(weaponType)));
    return config;
}

// The kind is drawn first, each preset being equally likely, and the level second from chances
// shared by all kinds. With chances 0.7 and 0.3, a draw of 0.9 gives index 1, level 2; a chain of
// one level then drops its level 1.
WeaponConfig* WeaponTypesConfig::GetRandomWeaponConfig() const {
    if (_weaponConfigPresets.empty()) {
        ReportContentError("it has no weapon presets, so no weapon can drop");
        return nullptr;
    }
    const auto& preset = _weaponConfigPresets[engine::Random::Range(
        0, static_cast<int>(_weaponConfigPresets.size()))];
    std::vector<RandomHolder> levels;
    levels.reserve(_chanceToGetWeaponWithLvl.size());
    for (size_t i = 0; i < _chanceToGetWeaponWithLvl.size(); ++i)
        levels.push_back({static_cast<int>(i), _chanceToGetWeaponWithLvl[i]});
    int index = RandomProbability::GetRandomValue(levels);
    // NOTHING is -1 and would slip past the upper bound check below, so it has to be replaced
    // before the index is used.
    if (index == RandomProbability::NOTHING) {
        // The chances sum to less than the draw: the weakest level drops instead.
        ReportContentError("the level chances (_chanceToGetWeaponWithLvl) sum to less than 1, "
                           "so a draw matched no level; level 1 drops instead");
        index = 0;
    }
    const int count = static_cast<int>(preset.WeaponConfigs.size());
    // Must come before the clamp, which would turn a count of 0 into index -1.
    if (count == 0) {
        ReportContentError(fmt::format("{} has an empty level chain", WeaponTypeName(preset.Type)));
        return nullptr;
    }
    if (index >= count) {
        ReportContentError(fmt::format("a drop of level {} is beyond the {} levels of {}; its last "
                                       "level drops instead",
                                       index + 1, count, WeaponTypeName(preset.Type)));
        index = count - 1;
    }
    return preset.WeaponConfigs[index].Get();
}

// With a chance of 0.25, a draw of 0.1 switches the kind and 0.4 keeps it. The level is the same
// either way.
WeaponConfig* WeaponTypesConfig::GetWeaponConfigWithChance(WeaponType weaponType, int level) const {
    const float draw = engine::Random::Range(0.f, 1.f);
    // A chance of 1 always switches, even on the rare draw of exactly 1.
    if (draw < _chanceToGetAnotherWeaponType || _chanceToGetAnotherWeaponType >= 1) {
        const WeaponType other = GetAnotherWeaponType(weaponType);
        const WeaponConfigPreset* preset = FindPreset(other);
        // The level is checked here because GetWeaponConfig would answer null for a chain that is
        // too short, and the merge is to fall back to its own kind instead.
        if (preset && level >= 1 && level <= static_cast<int>(preset->WeaponConfigs.size()))
            return GetWeaponConfig(other, level);
        // Getting the same kind back means there was no other, which GetAnotherWeaponType has
        // already reported.
        if (other != weaponType)
            ReportContentError(fmt::format("{} has no level {} to switch a merge to; the merge "
                                           "keeps its kind",
                                           WeaponTypeName(other), level));
    }
    return GetWeaponConfig(weaponType, level);
}

// Each other preset is equally likely. With none, the original kind comes back, and callers can
// tell by comparing.
WeaponType WeaponTypesConfig::GetAnotherWeaponType(WeaponType originalType) const {
    std::vector<WeaponType> others;
    for (const WeaponConfigPreset& preset : _weaponConfigPresets)
        if (preset.Type != originalType) others.push_back(preset.Type);
    if (others.empty()) {
        ReportContentError(
            fmt::format("no kind other than {} to switch to", WeaponTypeName(originalType)));
        return originalType;
    }
    return others[engine::Random::Range(0, static_cast<int>(others.size()))];
}

// Finds the asset by identity, not by its values, and only in the chain of its own Type. The
// answer counts from 1; 0 means null or an asset in no chain.
int WeaponTypesConfig::GetLevel(const WeaponConfig* weaponConfig) const {
    if (!weaponConfig) return 0;
    for (const WeaponConfigPreset& preset : _weaponConfigPresets) {
        if (preset.Type != weaponConfig->Type) continue;
        for (size_t i = 0; i < preset.WeaponConfigs.size(); ++i)
            if (preset.WeaponConfigs[i].Get() == weaponConfig) return static_cast<int>(i) + 1;
    }
    return 0;
}

// Counts slots, empty ones included; an unknown kind gives 0.
int WeaponTypesConfig::GetMaxLevel(WeaponType weaponType) const {
    const WeaponConfigPreset* preset = FindPreset(weaponType);
    return preset ? static_cast<int>(preset->WeaponConfigs.size()) : 0;
}

// The level comes from the asset's place in its chain, so an asset outside the chains spawns with
// level 0. Init runs before the weapon is returned, but choosing its state with SwitchState is
// left to the caller.
Weapon* WeaponTypesConfig::SpawnWeapon(WeaponConfig* weaponConfig,
                                       engine::Transform* parent) const {
    if (!weaponConfig) return nullptr;
    Weapon* templ = weaponConfig->Template.Get();
    if (!templ) {
        ReportContentError(fmt::format("weapon asset '{}' has no Template", weaponConfig->Name()));
        return nullptr;
    }
    Weapon* weapon = engine::Instantiate(templ, parent);
    if (!weapon) return nullptr;
    weapon->Init(weaponConfig, GetLevel(weaponConfig));
    return weapon;
}

} // namespace game
