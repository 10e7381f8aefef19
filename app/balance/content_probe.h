// The content check the balance tool makes once, before any worker starts: the folder has a
// build list and physics layers, and a level order whose length bounds --levels. A broken
// folder is reported here once, rather than by every worker.
#pragma once
#include <optional>
#include <string>

namespace app::balance {

// The number of levels in the play order of the content in `contentDir`; empty, with the
// content's errors logged and a line in `error`, when the game could not start on it.
std::optional<int> ProbeContent(const std::string& contentDir, std::string& error);

} // namespace app::balance
