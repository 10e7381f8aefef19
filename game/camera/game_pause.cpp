/*
 * Answers from the current time scale; 0.1 still counts as running.
 */
#include "game/camera/game_pause.h"

#include "engine/core/time.h"

namespace game {

bool IsGamePaused() { return engine::Time::TimeScale() == 0.f; }

} // namespace game
