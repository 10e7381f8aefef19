/*
 * Turns the two pointer commands into gestures on the current world's ScriptedInput. Each handler
 * checks its numbers, queues nothing if they are bad, and returns the text that confirms the
 * gesture. A hook added during static initialization registers them later, when the start-up hooks
 * run.
 */
#include "engine/console_commands/input_commands.h"

#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"

#include <fmt/format.h>

#include <cmath>

namespace engine {
namespace {

ScriptedInput& Scripted() {
    if (!World::HasCurrent()) throw CommandError("no world is running");
    return ScriptedInput::Of(World::Current());
}

void CheckPoint(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        throw CommandError("coordinates must be finite numbers");
}

std::string Tap(float x, float y) {
    // Comes before Scripted(), so bad coordinates are reported even when no world is running.
    CheckPoint(x, y);
    Scripted().Tap(Vec2(x, y));
    return fmt::format("tap at {} {}", x, y);
}

std::string Drag(float x1, float y1, float x2, float y2, float seconds) {
    CheckPoint(x1, y1);
    CheckPoint(x2, y2);
    // The isfinite test is needed besides the sign test: NaN < 0 is false, so NaN would otherwise
    // pass. A drag of 0 seconds is accepted.
    if (!std::isfinite(seconds) || seconds < 0)
        throw CommandError("the seconds of a drag must be 0 or more");
    Scripted().Drag(Vec2(x1, y1), Vec2(x2, y2), seconds);
    return fmt::format("drag from {} {} to {} {} over {} s", x1, y1, x2, y2, seconds);
}

// The game registers them at start-up (tests call RegisterInputCommands themselves).
[[maybe_unused]] const bool g_atStartup = [] {
    Application::AddStartupHook(Application::StartupPhase::BeforeFirstScene, RegisterInputCommands);
    return true;
}();

} // namespace

void RegisterInputCommands() {
    Console::Register("input.tap", "tap the screen at X Y (reference units, origin bottom-left)",
                      Tap);
    Console::Register("input.drag", "drag from X1 Y1 to X2 Y2 over SECONDS (reference units)",
                      Drag);
}

} // namespace engine
