// Whether the game is paused, for the camera's updates: the game has no pause switch of its own,
// so it is paused exactly while the time scale is 0 (the pause popup sets it so).
#pragma once

namespace game {

bool IsGamePaused();

} // namespace game
