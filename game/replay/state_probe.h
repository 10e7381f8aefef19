// The game's state for replay digests: the level, every unit (health, state and hands, its
// exact position in the hash), the board's tiles and hand slots, the currencies.
#pragma once

namespace engine {
class StateDigest;
}

namespace game {

void ProbeGameState(engine::StateDigest& digest);

} // namespace game
