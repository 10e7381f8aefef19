// The bot's next move on fixed boards: which pair it merges, which weapon goes into which hand,
// and when it leaves the board alone.
#include "game/bot/bot_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace game::bot {
namespace {

using Kind = WeaponType;
using Hand = WeaponPlacement;

// Strengths as the content gives them (damage per second of attack pause), rounded.
BoardWeapon W(int tile, Kind kind, int level, float strength, float merged) {
    // The merged value is the strength one level up, and 0 marks a kind's last level: W(0,
    // Kind::Sword, 5, 267, 0) is a sword that cannot be merged further.
    return BoardWeapon{tile, kind, level, strength, merged};
}
// The leading true marks the slot as occupied; an empty hand is written as EMPTY, which relies on
// the default values of HandWeapon.
HandWeapon H(Kind kind, int level, float strength) {
    return HandWeapon{true, kind, level, strength};
}
const HandWeapon EMPTY{};

// A merge moves the weapon on the first tile onto the second and leaves the hand at its default.
// An equip has no target tile, hence the -1.
Move MergeOf(int from, int to) { return Move{Move::Kind::Merge, from, to}; }
Move EquipOf(int from, Hand hand) { return Move{Move::Kind::Equip, from, -1, hand}; }
// The default move stands for leaving the board alone. Its source tile is compared too, so
// ChooseMove must return the default there as well.
const Move NOTHING{};

// The name becomes part of the test's name, so it must be unique within the suite and made of
// letters, digits or underscores, as gtest requires.
struct ChoiceCase {
    std::string name;
    std::vector<BoardWeapon> board;
    HandWeapon right, left;
    Move expected;
};

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

// Compares the target tile only for merges and the hand only for equips, since those fields carry
// no meaning for the other kinds of move.
TEST_P(Choice, TheBotMakesTheExpectedMove) {
    const ChoiceCase& c = GetParam();
    BoardView view;
    view.weapons = c.board;
    view.Hand(Hand::RightHand) = c.right;
    view.Hand(Hand::LeftHand) = c.left;
    const Move move = ChooseMove(view);
    EXPECT_EQ(move.kind, c.expected.kind);
    EXPECT_EQ(move.from, c.expected.from);
    if (c.expected.kind == Move::Kind::Merge) {
        EXPECT_EQ(move.to, c.expected.to);
    }
    // The expected hand is the one that gains most. A level 2 sword of 60 against hands of 100 and
    // 28 goes left, for a gain of 32. If the right hand holds an equal sword instead, the two
    // merge there into 100; that gains 40 against 32 on the left, so the right hand wins.
    if (c.expected.kind == Move::Kind::Equip) {
        EXPECT_EQ(move.hand, c.expected.hand);
    }
}

// AXES1 and SWORD3 carry the strengths that the WeaponStrength test gets from 14 / 0.5 and 30 /
// 0.3. SWORD3 in both hands rules out equipping in the merge cases, because no weapon on those
// boards is stronger than 100.
const HandWeapon SWORD1 = H(Kind::Sword, 1, 33), AXES1 = H(Kind::Axes, 1, 28);
const HandWeapon SWORD3 = H(Kind::Sword, 3, 100);

// The merge cases fix an order of preference: the higher level first, then the stronger kind, then
// the lowest tiles, with the weapon on the higher tile moved onto the lower one. Three equal wands
// on tiles 8, 1 and 3 give MergeOf(3, 1), whatever their order in the list. A possible merge comes
// before an equip, even when the equip would improve a hand.
INSTANTIATE_TEST_SUITE_P(
    BotChoice, Choice,
    ::testing::Values(ChoiceCase{"AnEmptyBoardLeavesTheHandsAlone", {}, SWORD1, AXES1, NOTHING},
                      ChoiceCase{"TheHighestLevelPairIsMergedFirst",
                                 {W(0, Kind::Sword, 1, 33, 60), W(1, Kind::Sword, 1, 33, 60),
                                  W(4, Kind::Axes, 2, 50, 84), W(7, Kind::Axes, 2, 50, 84)},
                                 SWORD3,
                                 SWORD3,
                                 MergeOf(7, 4)},
                      ChoiceCase{"AmongPairsOfOneLevelTheStrongerKind",
                                 {W(2, Kind::Axes, 2, 50, 84), W(3, Kind::Sword, 2, 60, 100),
                                  W(5, Kind::Axes, 2, 50, 84), W(9, Kind::Sword, 2, 60, 100)},
                                 SWORD3,
                                 SWORD3,
                                 MergeOf(9, 3)},
                      ChoiceCase{"AmongEqualPairsTheLowestTiles",
                                 {W(8, Kind::Wand, 1, 20, 35), W(1, Kind::Wand, 1, 20, 35),
                                  W(3, Kind::Wand, 1, 20, 35)},
                                 SWORD3,
                                 SWORD3,
                                 MergeOf(3, 1)},
                      ChoiceCase{"OtherKindsAndOtherLevelsAreNoPair",
                                 {W(0, Kind::Sword, 1, 33, 60), W(1, Kind::Axes, 1, 28, 50),
                                  W(2, Kind::Sword, 2, 60, 100)},
                                 SWORD3,
                                 SWORD3,
                                 NOTHING},
                      ChoiceCase{"APairAtTheKindsLastLevelIsNotMerged",
                                 {W(0, Kind::Sword, 5, 267, 0), W(1, Kind::Sword, 5, 267, 0)},
                                 H(Kind::Sword, 5, 267),
                                 H(Kind::Sword, 5, 267),
                                 NOTHING},
                      ChoiceCase{"MergingComesBeforeEquipping",
                                 {W(0, Kind::Wand, 3, 60, 100), W(5, Kind::Axes, 1, 28, 50),
                                  W(6, Kind::Axes, 1, 28, 50)},
                                 SWORD1,
                                 AXES1,
                                 MergeOf(6, 5)},
                      ChoiceCase{"AStrongerWeaponGoesToTheHandItImprovesMost",
                                 {W(4, Kind::Sword, 2, 60, 100)},
                                 SWORD3,
                                 AXES1,
                                 EquipOf(4, Hand::LeftHand)},
                      ChoiceCase{"AWeaponEqualToTheHeldOneIsMergedInItsSlotWhenThatGainsMost",
                                 {W(4, Kind::Sword, 2, 60, 100)},
                                 H(Kind::Sword, 2, 60),
                                 AXES1,
                                 EquipOf(4, Hand::RightHand)},
                      ChoiceCase{"OfSeveralWeaponsTheStrongestIsEquipped",
                                 {W(0, Kind::Axes, 2, 50, 84), W(3, Kind::Wand, 3, 60, 100),
                                  W(7, Kind::Sword, 1, 33, 60)},
                                 SWORD3,
                                 AXES1,
                                 EquipOf(3, Hand::LeftHand)},
                      ChoiceCase{"AWeaponWeakerThanBothHandsStaysOnTheBoard",
                                 {W(2, Kind::Axes, 1, 28, 50)},
                                 SWORD3,
                                 H(Kind::Wand, 3, 60),
                                 NOTHING},
                      ChoiceCase{"AnEmptyHandTakesAnyWeapon",
                                 {W(2, Kind::Wand, 1, 20, 35)},
                                 EMPTY,
                                 SWORD3,
                                 EquipOf(2, Hand::RightHand)}),
    [](const ::testing::TestParamInfo<ChoiceCase>& param) { return param.param.name; });

// A pause of 0 returns the damage itself, here 12, instead of dividing by zero.
TEST(WeaponStrength, IsDamagePerSecondOfAttackPauseOrTheDamageWithoutPause) {
    EXPECT_FLOAT_EQ(WeaponStrength(30, 0.3f), 100);
    EXPECT_FLOAT_EQ(WeaponStrength(14, 0.5f), 28);
    EXPECT_FLOAT_EQ(WeaponStrength(12, 0), 12);
}

// The random player picks among every legal move, foolish ones included (a weaker weapon into a
// hand), and draws exactly once per move.
TEST(RandomChoice, EveryLegalMoveCanBeDrawnAndNothingElse) {
    BoardView view;
    view.weapons = {W(0, Kind::Sword, 1, 33, 66), W(3, Kind::Sword, 1, 33, 66),
                    W(5, Kind::Axes, 4, 200, 0), W(7, Kind::Axes, 4, 200, 0)};
    // The left hand stays empty. Both hands count as targets for each weapon whatever they hold,
    // so even the sword of 33 may replace this one of 100.
    view.Hand(Hand::RightHand) = H(Kind::Sword, 3, 100);
    // One merge (the two swords; the last-level axes cannot merge) and 4 weapons x 2 hands.
    const std::vector<Move> moves = LegalMoves(view);
    ASSERT_EQ(moves.size(), 9u);
    // The merge comes first in the list and, as in ChooseMove, goes from the higher tile to the
    // lower.
    EXPECT_EQ(moves[0].kind, Move::Kind::Merge);
    EXPECT_EQ(moves[0].from, 3);
    EXPECT_EQ(moves[0].to, 0);
    // The callback receives the number of legal moves and returns an index, so walking through all
    // nine indices shows that each move can be drawn and that the order is that of LegalMoves.
    for (int pick = 0; pick < 9; ++pick) {
        int draws = 0;
        const Move move = ChooseRandomMove(view, [&](int count) {
            ++draws;
            EXPECT_EQ(count, 9);
            return pick;
        });
        EXPECT_EQ(draws, 1);
        // The target tile is not compared here: the list holds a single merge, and its target is
        // checked above.
        EXPECT_EQ(move.kind, moves[size_t(pick)].kind);
        EXPECT_EQ(move.from, moves[size_t(pick)].from);
        EXPECT_EQ(move.hand, moves[size_t(pick)].hand);
    }
    // With no weapons on the board there is no legal move, so the result is None whatever the
    // callback would return.
    EXPECT_EQ(ChooseRandomMove(BoardView{}, [](int) { return 0; }).kind, Move::Kind::None);
}

} // namespace
} // namespace game::bot
