#include "game/flow/level_reload.h"

#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"
#include "game/flow/game_context.h"
#include "game/flow/levels_manager.h"

#include "engine/assets/content.h"
#include "engine/console/console.h"
#include "engine/core/world.h"
#include "engine/watch/content_watcher.h"

#include <fmt/format.h>

namespace game {
namespace {

[[maybe_unused]] const bool listening =
    (engine::ContentWatcher::AddListener(&ReloadLevelIfItsScene), true);

// The path of the level scene being played, or empty.
std::string CurrentLevelPath() {
    GameContext* context = GameContext::Instance();
    LevelsManager* levels = context ? context->GetLevelsManager() : nullptr;
    if (!levels || levels->CurrentSceneName().empty() || !engine::World::HasCurrent()) return {};
    engine::Scene* scene = engine::World::Current().GetSceneByName(levels->CurrentSceneName());
    return scene ? engine::Content::Normalize(scene->Path()) : std::string();
}

} // namespace

// The watcher has built the scene already: a broken or gone file was reported and kept out.
void ReloadLevelIfItsScene(const std::string& path, bool ok) {
    if (!ok || path != CurrentLevelPath()) return;
    engine::Console::Note(
        engine::LogLevel::Info,
        fmt::format("content reload: {} changed; the level is loaded again", path));
    EventManager::Invoke(MainEnumEvent::Restart);
}

} // namespace game
