// A game that cannot start (no game configuration, no level order, the project scene not first
// in the build) stops at once with one clear error and exit code 1, rather than showing a screen
// that never changes.
#pragma once
#include <string>

namespace game {

// Logs "start-up: <reason>; the game cannot start and stops" and asks the application to quit
// with exit code 1. Later calls in the same run add nothing: the first cause is the one to fix.
void FailStartup(const std::string& reason);

} // namespace game
