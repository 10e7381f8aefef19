// The bot sees the board as a finger can use it: weapons it can pick up now, with their
// strengths from the weapon configuration, and what each hand slot shows.
#include "game/bot/board_view.h"

#include "game/merge/weapon_merge_entity.h"
#include "game/weapons/weapon_config.h"
#include "tests/game/merge/board_fixture.h"

namespace game {
namespace {

using Kind = WeaponType;

class BoardViewTest : public BoardFixture {
protected:
    float StrengthOf(Kind kind, int level) const {
        return bot::WeaponStrength(*config->GetWeaponConfig(kind, level));
    }
};

TEST_F(BoardViewTest, ReadsThePickableWeaponsWithTheirStrengthsAndTheHands) {
    PutOn(1, 0, Kind::Sword, 2);
    Weapon* flying = PutOn(2, 0, Kind::Axes, 1);
    flying->transform().SetParent(&board->transform()); // has claimed its tile, still in the air
    PutOn(3, 0, Kind::Axes, 1)->MergeLogic()->SetDragState(false);
    const int last = config->GetMaxLevel(Kind::Wand);
    PutOn(0, 1, Kind::Wand, last);
    right->SetWeapon(Make(Kind::Axes, 3));

    const bot::BoardView view = bot::ReadBoard(*board);
    ASSERT_EQ(view.weapons.size(), 2u);
    const bot::BoardWeapon& sword = view.weapons[0];
    EXPECT_EQ(sword.tile, 1);
    EXPECT_EQ(sword.kind, Kind::Sword);
    EXPECT_EQ(sword.level, 2);
    EXPECT_FLOAT_EQ(sword.strength, StrengthOf(Kind::Sword, 2));
    EXPECT_FLOAT_EQ(sword.mergedStrength, StrengthOf(Kind::Sword, 3));
    const bot::BoardWeapon& wand = view.weapons[1];
    EXPECT_EQ(wand.tile, grid->GridSize().x); // (0,1)
    EXPECT_EQ(wand.mergedStrength, 0) << "the last level merges into nothing";

    const bot::HandWeapon& held = view.Hand(WeaponPlacement::RightHand);
    EXPECT_TRUE(held.held);
    EXPECT_EQ(held.kind, Kind::Axes);
    EXPECT_EQ(held.level, 3);
    EXPECT_FLOAT_EQ(held.strength, StrengthOf(Kind::Axes, 3));
    EXPECT_FALSE(view.Hand(WeaponPlacement::LeftHand).held);
}

} // namespace
} // namespace game
