/*
 * Tests, in the tool's own process, whether the game's content can be loaded, and counts the
 * levels in its play order. The steps go from the build list to the physics settings to the level
 * order, and the first failure ends them with one line in `error`.
 */
#include "app/balance/content_probe.h"

#include "engine/assets/content.h"
#include "engine/core/world.h"
#include "engine/physics/physics_settings.h"
#include "engine/scene/build_list.h"
#include "game/flow/game_config.h"
#include "game/flow/levels_manager.h"

#include <fmt/format.h>

#include <vector>

namespace app::balance {

std::optional<int> ProbeContent(const std::string& contentDir, std::string& error) {
    // The root is not put back at the end, so it still applies when the chart is drawn later and
    // needs the content's font.
    engine::Content::SetRoot(contentDir);
    std::string where = engine::Content::Root().string();
    std::vector<engine::BuildScene> scenes;
    std::string buildError;
    if (!engine::BuildList::Load(scenes, buildError)) {
        error = fmt::format("the content in '{}' cannot be played: {}", where, buildError);
        return std::nullopt;
    }
    if (!engine::PhysicsSettings::Load("physics.json")) {
        error = fmt::format("the content in '{}' cannot be played: physics.json has errors "
                            "(above)",
                            where);
        return std::nullopt;
    }
    engine::World world; // assets live in a world's cache; this one only while checking
    game::GameConfig* config = game::GameConfig::InstanceOrNull();
    const game::LevelsOrderConfig* order = config ? config->LevelsOrderConfig.Get() : nullptr;
    // An empty order is refused too, so a returned count is never 0 and the default range, 1 to
    // the last level, holds at least one level.
    if (!order || order->Count() == 0) {
        error = fmt::format("the content in '{}' has no levels to play: GameConfig names no level "
                            "order with levels (Resources/Levels/LevelsOrder.json)",
                            where);
        return std::nullopt;
    }
    return order->Count();
}

} // namespace app::balance
