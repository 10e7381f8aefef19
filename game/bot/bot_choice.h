// What the autoplay bot does next with the board it sees: merge two equal weapons (the highest
// level first), else put a board weapon into the hand where it adds the most strength. It
// knows nothing of objects or input, so fixed boards test it.
#pragma once
#include "game/weapons/weapon_placement.h"
#include "game/weapons/weapon_type.h"

#include <array>
#include <cstddef>
#include <vector>

namespace game::bot {

// How much a weapon adds to a fight: its damage per second of the pause it adds between the
// hero's attacks (its AttackSpeed), or its damage alone when it adds no pause.
float WeaponStrength(float damage, float attackPause);

struct BoardWeapon {
    int tile = -1; // index of its tile on the board
    WeaponType kind = WeaponType::Axes;
    int level = 1;
    float strength = 0;
    float mergedStrength = 0; // of the next level of its kind; 0 at the kind's last level
};

struct HandWeapon {
    bool held = false;
    WeaponType kind = WeaponType::Axes;
    int level = 1;
    float strength = 0;
};

struct BoardView {
    std::vector<BoardWeapon> weapons; // those that can be picked up now
    std::array<HandWeapon, 2> hands;  // indexed by WeaponPlacement
    HandWeapon& Hand(WeaponPlacement p) { return hands[static_cast<std::size_t>(p)]; }
    const HandWeapon& Hand(WeaponPlacement p) const { return hands[static_cast<std::size_t>(p)]; }
};

struct Move {
    enum class Kind { None, Merge, Equip };
    Kind kind = Kind::None;
    int from = -1;                                     // tile picked up
    int to = -1;                                       // tile dropped on (Merge)
    WeaponPlacement hand = WeaponPlacement::RightHand; // slot dropped on (Equip)
};

// Merges come first: of the pairs of equal weapons below their kind's last level, the highest
// level (then the strongest, then the lowest tiles), the later tile dropped on the earlier.
// Otherwise the equip that adds the most strength to a hand: a weapon replaces the held one,
// or, when both are equal, the slot merges them into the next level. None when nothing helps.
Move ChooseMove(const BoardView& view);

// Every move the board allows, sensible or not: each merge of two equal weapons below their
// kind's last level, and each board weapon dropped into each hand.
std::vector<Move> LegalMoves(const BoardView& view);

// The player who moves at random: one of the legal moves, by `draw` in [0, count of moves);
// None when the board allows none.
template <class Draw>
Move ChooseRandomMove(const BoardView& view, Draw draw) {
    const std::vector<Move> moves = LegalMoves(view);
    return moves.empty() ? Move{} : moves[static_cast<std::size_t>(draw(int(moves.size())))];
}

} // namespace game::bot
