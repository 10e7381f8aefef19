/*
 * Picks the bot's next move with pure functions over a BoardView; nothing is kept between calls.
 * ChooseMove takes the best merge if there is one, asks for the best equip only when no pair
 * qualifies, and returns a default Move of kind None when neither helps. LegalMoves lists moves
 * without ranking them. ChooseMerge and LegalMoves test for a mergeable pair separately, so a
 * change to that rule has to be made in both.
 */
#include "game/bot/bot_choice.h"

#include <optional>

namespace game::bot {
namespace {

bool SameWeapon(const BoardWeapon& a, const BoardWeapon& b) {
    return a.kind == b.kind && a.level == b.level;
}

// Pairs first by level, then by strength; the earliest pair among equals (weapons come in tile
// order from the board, but a test may list them in any order).
bool BetterPair(const BoardWeapon& a, int aOther, const BoardWeapon& best, int bestOther) {
    // Level outranks strength: a level 3 pair of strength 5 beats a level 2 pair of strength 50.
    if (a.level != best.level) return a.level > best.level;
    if (a.strength != best.strength) return a.strength > best.strength;
    // Compared by the earlier tile first, then the later one: tiles (0, 5) beat (1, 2).
    return std::pair(a.tile, aOther) < std::pair(best.tile, bestOther);
}

std::optional<Move> ChooseMerge(const std::vector<BoardWeapon>& weapons) {
    const BoardWeapon* best = nullptr;
    int bestOther = -1;
    for (size_t i = 0; i < weapons.size(); ++i)
        for (size_t j = 0; j < weapons.size(); ++j) {
            const BoardWeapon& a = weapons[i];
            const BoardWeapon& b = weapons[j];
            // Requiring a.tile < b.tile takes each pair once whatever the list order: tiles listed
            // as 4, 2 pass only as a = 2, b = 4.
            if (i == j || a.tile >= b.tile || !SameWeapon(a, b) || a.mergedStrength <= 0) continue;
            if (!best || BetterPair(a, b.tile, *best, bestOther)) {
                best = &a;
                bestOther = b.tile;
            }
        }
    if (!best) return std::nullopt;
    return Move{Move::Kind::Merge, bestOther, best->tile};
}

// What the hand holds after the weapon is dropped on it.
float StrengthInHand(const BoardWeapon& weapon, const HandWeapon& hand) {
    const bool slotMerges = hand.held && hand.kind == weapon.kind && hand.level == weapon.level &&
                            weapon.mergedStrength > 0;
    return slotMerges ? weapon.mergedStrength : weapon.strength;
}

std::optional<Move> ChooseEquip(const BoardView& view) {
    std::optional<Move> best;
    // Starting at 0 with a strict comparison means a swap must really gain something, and that on
    // a tie the right hand and the earlier weapon win.
    float bestGain = 0;
    for (WeaponPlacement hand : {WeaponPlacement::RightHand, WeaponPlacement::LeftHand}) {
        const HandWeapon& held = view.Hand(hand);
        for (const BoardWeapon& weapon : view.weapons) {
            // With 10 in the hand, an equal weapon whose merged strength is 18 gains 8 and beats a
            // different weapon of 15, which gains 5. An empty hand counts as 0.
            const float gain = StrengthInHand(weapon, held) - (held.held ? held.strength : 0.f);
            if (gain > bestGain) {
                bestGain = gain;
                best = Move{Move::Kind::Equip, weapon.tile, -1, hand};
            }
        }
    }
    return best;
}

} // namespace

float WeaponStrength(float damage, float attackPause) {
    // Damage 30 with a pause of 1.5 gives 20; the test also keeps a zero pause out of the
    // division.
    return attackPause > 0 ? damage / attackPause : damage;
}

std::vector<Move> LegalMoves(const BoardView& view) {
    std::vector<Move> moves;
    for (const BoardWeapon& a : view.weapons)
        for (const BoardWeapon& b : view.weapons)
            if (a.tile < b.tile && SameWeapon(a, b) && a.mergedStrength > 0)
                moves.push_back(Move{Move::Kind::Merge, b.tile, a.tile});
    for (WeaponPlacement hand : {WeaponPlacement::RightHand, WeaponPlacement::LeftHand})
        for (const BoardWeapon& weapon : view.weapons)
            moves.push_back(Move{Move::Kind::Equip, weapon.tile, -1, hand});
    return moves;
}

Move ChooseMove(const BoardView& view) {
    if (auto merge = ChooseMerge(view.weapons)) return *merge;
    if (auto equip = ChooseEquip(view)) return *equip;
    return {};
}

} // namespace game::bot
