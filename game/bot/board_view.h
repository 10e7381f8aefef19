// The autoplay bot's picture of the live board: the weapons a finger can pick up now and what
// each hand slot holds, with their strengths from the weapon configuration.
#pragma once
#include "game/bot/bot_choice.h"

namespace game {
class MergeBoard;
class WeaponConfig;
} // namespace game

namespace game::bot {

float WeaponStrength(const WeaponConfig& config);

// Weapons still flying in, being carried or not draggable are left out.
BoardView ReadBoard(const MergeBoard& board);

} // namespace game::bot
