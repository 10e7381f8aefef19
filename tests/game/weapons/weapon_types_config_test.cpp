/*
 * Checks the config that leads from a kind and a level, counted from 1, to a WeaponConfig and
 * back, and what builds on it: choosing another kind by chance, random drops and spawning. SetUp
 * keeps the content's configs in a map before a test replaces the chains, so results can be
 * compared with the original pointers. Errors are read through a LogCapture, which shows that a
 * repeated problem is logged once. Tests that compare frequencies seed engine::Random first.
 */
#include "tests/game/merge/board_fixture.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/merge/drag_object.h"
#include "game/merge/weapon_merge_entity.h"
#include "game/weapons/weapon_config.h"

#include <map>

namespace game {
namespace {

using Kind = WeaponType;
using Access = WeaponTypesConfigTestAccess;

class WeaponTypesConfigTest : public BoardFixture {
protected:
    // Keeps the first `levels` of each kind's chain, only for the kinds given.
    void Chains(std::initializer_list<std::pair<Kind, int>> kinds) {
        // Replaces the whole list, so a kind that is not given has no chain afterwards.
        std::vector<WeaponConfigPreset> presets;
        for (auto [kind, levels] : kinds) {
            WeaponConfigPreset p;
            p.Type = kind;
            // Level l sits at index l - 1. The index is not checked, so no more levels may be
            // asked for than the five SetUp stored.
            for (int l = 1; l <= levels; ++l) p.WeaponConfigs.emplace_back(all.at(kind)[l - 1]);
            presets.push_back(std::move(p));
        }
        Access::Presets(*config) = std::move(presets);
    }
    void SetUp() override {
        BoardFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the loop would go on with a fixture that is not ready.
        if (HasFatalFailure()) return;
        for (Kind k : {Kind::Axes, Kind::Sword, Kind::Wand})
            for (int l = 1; l <= 5; ++l) all[k].push_back(config->GetWeaponConfig(k, l));
    }
    // Level l of a kind is at index l - 1; filled from the untouched content and not changed by
    // Chains.
    std::map<Kind, std::vector<WeaponConfig*>> all;
};

TEST_F(WeaponTypesConfigTest, TheContentHasFiveLevelsOfEachKind) {
    for (Kind k : {Kind::Axes, Kind::Sword, Kind::Wand}) {
        EXPECT_EQ(config->GetMaxLevel(k), 5);
        for (int l = 1; l <= 5; ++l) {
            WeaponConfig* c = config->GetWeaponConfig(k, l);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->Type, k);
            EXPECT_EQ(config->GetLevel(c), l);
            EXPECT_NE(c->Template.Get(), nullptr) << c->Name();
        }
    }
}

TEST_F(WeaponTypesConfigTest, LookUpsFollowTheChains) {
    Chains({{Kind::Sword, 3}, {Kind::Axes, 3}});
    EXPECT_EQ(config->GetMaxLevel(Kind::Sword), 3);
    EXPECT_EQ(config->GetMaxLevel(Kind::Wand), 0);
    EXPECT_EQ(config->GetLevel(all[Kind::Sword][1]), 2);
    EXPECT_EQ(config->GetLevel(all[Kind::Wand][0]), 0); // in no chain
    EXPECT_EQ(config->GetWeaponConfig(Kind::Wand, 1), nullptr);
    EXPECT_EQ(config->GetWeaponConfig(Kind::Axes, 3), all[Kind::Axes][2]);
}

TEST_F(WeaponTypesConfigTest, ALevelBeyondAChainIsReportedOnceAndGivesNone) {
    Chains({{Kind::Sword, 3}});
    engine::LogCapture log;
    EXPECT_EQ(config->GetWeaponConfig(Kind::Sword, 4), nullptr);
    EXPECT_EQ(config->GetWeaponConfig(Kind::Sword, 4), nullptr);
    EXPECT_EQ(config->GetWeaponConfig(Kind::Sword, 0), nullptr);
    // Three failed look-ups but two errors: level 4 is reported once for both tries, level 0 on
    // its own.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("WeaponTypesConfig"));
    EXPECT_TRUE(log.Contains("Sword has no level 4"));
}

TEST_F(WeaponTypesConfigTest, AnotherKindIsChosenUniformlyAmongTheOthers) {
    engine::Random::SetSeed(11);
    int axes = 0, wands = 0;
    for (int i = 0; i < 1000; ++i) {
        const Kind k = config->GetAnotherWeaponType(Kind::Sword);
        ASSERT_NE(k, Kind::Sword);
        (k == Kind::Axes ? axes : wands)++;
    }
    // Two other kinds share 1000 draws, about 500 each; 420 is some five standard deviations below
    // that.
    EXPECT_GT(axes, 420);
    EXPECT_GT(wands, 420);
}

TEST_F(WeaponTypesConfigTest, WithNoOtherKindTheKindStaysAndThatIsReportedOnce) {
    Chains({{Kind::Sword, 5}});
    // A chance of 1 asks for another kind on every call. Both calls meet the same lack of one, and
    // the different levels do not make it a second report.
    Access::SetChanceToGetAnotherWeaponType(*config, 1);
    engine::LogCapture log;
    EXPECT_EQ(config->GetWeaponConfigWithChance(Kind::Sword, 2), all[Kind::Sword][1]);
    EXPECT_EQ(config->GetWeaponConfigWithChance(Kind::Sword, 3), all[Kind::Sword][2]);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(WeaponTypesConfigTest, TheChanceOfAnotherKindDecidesTheKindButNeverTheLevel) {
    // At 0 and 1 the outcome is certain, so no seed or tolerance is needed: every draw keeps Wand
    // at 0 and none does at 1.
    for (float chance : {0.f, 1.f}) {
        Access::SetChanceToGetAnotherWeaponType(*config, chance);
        for (int i = 0; i < 200; ++i) {
            WeaponConfig* c = config->GetWeaponConfigWithChance(Kind::Wand, 4);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(config->GetLevel(c), 4);
            EXPECT_EQ(c->Type == Kind::Wand, chance == 0.f);
        }
    }
}

TEST_F(WeaponTypesConfigTest, AnOtherKindWithoutThatLevelKeepsTheKind) {
    // Axes is the only other kind and ends at level 2, so asking for level 4 has to fall back to
    // Sword's own level 4, while the log names Axes.
    Chains({{Kind::Sword, 5}, {Kind::Axes, 2}});
    Access::SetChanceToGetAnotherWeaponType(*config, 1);
    engine::LogCapture log;
    EXPECT_EQ(config->GetWeaponConfigWithChance(Kind::Sword, 4), all[Kind::Sword][3]);
    EXPECT_TRUE(log.Contains("Axes has no level 4"));
}

TEST_F(WeaponTypesConfigTest, DropLevelsFollowTheLevelChances) {
    engine::Random::SetSeed(5);
    Access::SetLevelChances(*config, {0, 1});
    for (int i = 0; i < 200; ++i) EXPECT_EQ(config->GetLevel(config->GetRandomWeaponConfig()), 2);
    Access::SetLevelChances(*config, {0.5f, 0.3f, 0.2f});
    // Indexed by level directly: three chances give levels 1 to 3, and slot 0 is where a config in
    // no chain would land.
    int counts[4] = {};
    for (int i = 0; i < 3000; ++i) ++counts[config->GetLevel(config->GetRandomWeaponConfig())];
    // 0.05 is 150 of the 3000 drops, more than five standard deviations even for the chance of
    // 0.5.
    EXPECT_NEAR(counts[1] / 3000.0, 0.5, 0.05);
    EXPECT_NEAR(counts[2] / 3000.0, 0.3, 0.05);
    EXPECT_NEAR(counts[3] / 3000.0, 0.2, 0.05);
}

TEST_F(WeaponTypesConfigTest, ChancesThatDrawNothingAreReportedOnceAndDropLevelOne) {
    engine::Random::SetSeed(9);
    Access::SetLevelChances(*config, {0.2f, 0.2f});
    engine::LogCapture log;
    int levelOne = 0;
    for (int i = 0; i < 200; ++i) {
        WeaponConfig* c = config->GetRandomWeaponConfig();
        ASSERT_NE(c, nullptr);
        levelOne += config->GetLevel(c) == 1;
    }
    // Level 1 gets its own 0.2 plus the 0.6 that matches nothing, about 160 of 200 drops; without
    // the fallback it would be near 40.
    EXPECT_GT(levelOne, 100); // the draws above 0.4 fall back to level 1
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("WeaponTypesConfig"));
}

TEST_F(WeaponTypesConfigTest, ALevelChanceListLongerThanAChainDropsItsLastLevel) {
    // A single kind makes the result exact: the chances pick level 3, the chain ends at 2, so
    // level 2 drops and one error is logged.
    Chains({{Kind::Axes, 2}});
    Access::SetLevelChances(*config, {0, 0, 1});
    engine::LogCapture log;
    EXPECT_EQ(config->GetRandomWeaponConfig(), all[Kind::Axes][1]);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(WeaponTypesConfigTest, SpawnedWeaponsGetTheirLevelFromTheChain) {
    Weapon* w = config->SpawnWeapon(all[Kind::Sword][2], &board->transform());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(LevelOf(w), 3);
    EXPECT_EQ(w->WeaponConfig(), all[Kind::Sword][2]);
    EXPECT_EQ(w->transform().Parent(), &board->transform());
    EXPECT_FALSE(w->MergeLogic()->Drag()->Active());
    // With Sword's chain gone its config has no level to look up: the weapon is still spawned, but
    // with level 0.
    Chains({{Kind::Axes, 5}});
    Weapon* stray = config->SpawnWeapon(all[Kind::Sword][0], &board->transform());
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(LevelOf(stray), 0);
}

} // namespace
} // namespace game
