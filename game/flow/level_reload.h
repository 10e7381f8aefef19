// Live reload of levels (--watch): when the scene file of the level being played changes and
// builds, the level is loaded again (as a restart does); a file that does not build is reported
// by the watcher and the level goes on as it is.
#pragma once
#include <string>

namespace game {

// The watcher's listener (registered at start-up); public for tests.
void ReloadLevelIfItsScene(const std::string& path, bool ok);

} // namespace game
