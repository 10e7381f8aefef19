// A small game world for board tests: the game context with the effect store, the level's
// merge board from its template, a camera above the board and a stand-in for the hero's hands.
#pragma once
#include "game/merge/merge_board.h"
#include "game/merge/particle_manager.h"
#include "game/merge/weapon_merge_grid.h"
#include "game/merge/weapon_slot.h"
#include "game/weapons/i_weapons_manager.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_types_config.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace game {

// Sets what content would set, for tests.
struct WeaponTypesConfigTestAccess {
    static void SetChanceToGetAnotherWeaponType(WeaponTypesConfig& c, float chance) {
        c._chanceToGetAnotherWeaponType = chance;
    }
    static void SetPlaceMode(WeaponTypesConfig& c, WeaponTypesConfig::PlaceMode mode) {
        c._placeModeInWeaponSlot = mode;
    }
    static void SetLevelChances(WeaponTypesConfig& c, std::vector<float> chances) {
        c._chanceToGetWeaponWithLvl = std::move(chances);
    }
    static std::vector<WeaponConfigPreset>& Presets(WeaponTypesConfig& c) {
        return c._weaponConfigPresets;
    }
};

// The hero's hands as the slots see them: what each hand was given.
class HandsStandIn : public engine::Behaviour, public IWeaponsManager {
public:
    void SpawnWeapon(WeaponPlacement placement, WeaponConfig* weaponConfig) override {
        equipped.emplace_back(placement, weaponConfig);
    }
    std::vector<std::pair<WeaponPlacement, WeaponConfig*>> equipped;
};

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override;

    Weapon* Make(WeaponType kind, int level);
    // A weapon lying on the tile, draggable.
    Weapon* PutOn(int x, int y, WeaponType kind, int level);
    MergeTile* Tile(int x, int y) const;
    // Effects named `name` playing under `parent` (the particle manager when none).
    int Effects(const std::string& name, engine::Transform* parent = nullptr) const;
    static WeaponType KindOf(const Weapon* weapon);
    static int LevelOf(const Weapon* weapon);

    engine::World world;
    MergeBoard* board = nullptr;
    WeaponMergeGrid* grid = nullptr;
    WeaponSlot* left = nullptr;
    WeaponSlot* right = nullptr;
    ParticleManager* particles = nullptr;
    HandsStandIn* hands = nullptr;
    WeaponTypesConfig* config = nullptr;
};

} // namespace game
