#include "engine/render/render_commands.h"

#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/render/platform.h"
#include "engine/render/renderer.h"

#include <memory>

namespace engine {
namespace {

// Commands run at the start of a frame, so the picture is taken once this frame is drawn. A
// headless run gets an offscreen GL context first: the frame then draws as in the window.
void Screenshot(const RestOfLine& path) {
    if (path.text.empty()) throw CommandError("give the PNG file to write");
    if (!World::HasCurrent()) throw CommandError("no world is running");
    Platform& platform = Platform::Instance();
    if (!platform.HasGL()) {
        PlatformOptions offscreen;
        offscreen.offscreen = true;
        if (!platform.Start(offscreen)) throw CommandError("no offscreen GL context could be started");
    }
    World& world = World::Current();
    auto hook = std::make_shared<World::HookId>(0);
    *hook = world.AddHook(
        Phase::Render,
        [&world, hook, file = path.text] {
            world.RemoveHook(*hook);
            std::string error;
            if (!Renderer::Of(world).Screenshot(file, error)) Log::Error("screenshot: {}", error);
        },
        Renderer::DRAW_ORDER + 1);
}

// The game registers them at start-up (tests call RegisterRenderCommands themselves).
[[maybe_unused]] const bool g_atStartup = [] {
    Application::AddStartupHook(Application::StartupPhase::BeforeFirstScene, RegisterRenderCommands);
    return true;
}();

} // namespace

void RegisterRenderCommands() {
    Console::Register("screenshot", "write the current frame to a PNG file", Screenshot);
}

} // namespace engine
