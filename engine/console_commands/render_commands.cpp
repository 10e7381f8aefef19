/*
 * Registers one command that has the current world's Renderer write a frame to the given file,
 * turning each failure into a CommandError.
 */
#include "engine/console_commands/render_commands.h"

#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

void Screenshot(const RestOfLine& path) {
    if (path.text.empty()) throw CommandError("give the PNG file to write");
    if (!World::HasCurrent()) throw CommandError("no world is running");
    std::string error;
    // Screenshot reports failure by returning false with error filled in; rethrowing that text as
    // a CommandError gives the user the renderer's own reason.
    if (!Renderer::Of(World::Current()).Screenshot(path.text, error)) throw CommandError(error);
}

// The game registers them at start-up (tests call RegisterRenderCommands themselves).
[[maybe_unused]] const bool g_atStartup = [] {
    // Runs before main, so it only stores the hook; registration happens when RunStartupHooks
    // reaches this phase.
    Application::AddStartupHook(Application::StartupPhase::BeforeFirstScene,
                                RegisterRenderCommands);
    return true;
}();

} // namespace

void RegisterRenderCommands() {
    Console::Register("screenshot", "write the current frame to a PNG file", Screenshot);
}

} // namespace engine
