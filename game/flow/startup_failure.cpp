/*
 * Reports a fatal start-up cause once, with the application's pending quit request serving as the
 * already-reported flag.
 */
#include "game/flow/startup_failure.h"

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace game {

void FailStartup(const std::string& reason) {
    if (engine::Application::QuitRequested()) return;
    engine::Log::Error("start-up: {}; the game cannot start and stops", reason);
    engine::Application::Quit(1);
}

} // namespace game
