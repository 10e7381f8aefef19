#include "app/startup_timer.h"

#include "engine/core/log.h"
#include "game/flow/game_context.h"
#include "game/flow/levels_manager.h"

namespace app {
namespace {

bool LevelStarted() {
    auto* context = game::GameContext::Instance();
    return context && context->GetLevelsManager() &&
           !context->GetLevelsManager()->CurrentSceneName().empty();
}

} // namespace

void StartupTimer::AfterFrame() {
    if (_said) return;
    ++_frames;
    if (!LevelStarted()) return;
    _said = true;
    auto elapsed = std::chrono::steady_clock::now() - _start;
    engine::Log::Debug("start-up: first level frame drawn {:.1f} ms after main began ({} frames)",
                       std::chrono::duration<double, std::milli>(elapsed).count(), _frames);
}

} // namespace app
