/*
 * Counts drawn frames until the game context names a current scene, then logs the elapsed times
 * once.
 */
#include "app/startup_timer.h"

#include "engine/core/log.h"
#include "game/flow/game_context.h"
#include "game/flow/levels_manager.h"

namespace app {
namespace {

// A null context or levels manager counts as not started, so early frames just wait.
bool LevelStarted() {
    auto* context = game::GameContext::Instance();
    return context && context->GetLevelsManager() &&
           !context->GetLevelsManager()->CurrentSceneName().empty();
}

double Ms(StartupTimer::Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

void StartupTimer::AfterFrame() {
    if (_said) return;
    // Counted before the level check, so a level first seen on the third call logs 3 frames.
    ++_frames;
    if (!LevelStarted()) return;
    _said = true;
    engine::Log::Debug("start-up: first level frame drawn {:.1f} ms after main began ({} frames; "
                       "{:.1f} ms of it starting the platform)",
                       Ms(Clock::now() - _start), _frames, Ms(_platform));
}

} // namespace app
