/*
 * Keeps one process-wide flag, not a counter: a single Release undoes any number of Hold calls.
 */
#include "game/base/game_start_gate.h"

#include "engine/core/static_reset.h"

namespace game::GameStartGate {

namespace {
bool held = false;
void Reset() { held = false; }
} // namespace

MA_STATIC_RESET(Reset)

void Hold() { held = true; }
void Release() { held = false; }
bool IsHeld() { return held; }

} // namespace game::GameStartGate
