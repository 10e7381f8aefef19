// Feeds arbitrary text as console scripts to the running game: one process starts the real game
// headless (content, start-up hooks, the first scene, consent given) and plays on while every
// input runs as a script, a frame between commands. Unknown commands, bad arguments, commands on
// objects that are gone and commands in odd orders may only give error lines, never a crash.
#include "engine/assets/content.h"
#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_settings.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

using namespace engine;

constexpr int FRAMES_PER_INPUT = 32; // then the rest of the script runs without its waits
constexpr int START_FRAMES = 300;    // the loader, the game scene and the first level

// Never destroyed: the game's static tables would go before the world's objects at exit.
World& Game() {
    static ScopedPrefs* prefs = new ScopedPrefs;
    static World& world = *new World(std::make_unique<VirtualClock>(1.0 / 60.0));
    static const bool started = [] {
        Log::SetLevel(LogLevel::Error);
        Content::SetRoot(MA_SOURCE_DIR "/content");
        if (!PhysicsSettings::Load("physics.json")) std::abort();
        Application::SetHeadless(true);
        Application::SetDevelopmentBuild(true);
        Prefs::AttachTo(world);
        Console::AttachTo(world);
        Application::RunStartupHooks(Application::StartupPhase::BeforeFirstScene);
        Prefs::SetInt("LicenseAccept", 1);
        if (!SceneManager::Get().LoadScene(0)) std::abort();
        Application::RunStartupHooks(Application::StartupPhase::AfterFirstScene);
        // Pictures need a renderer, and a fuzzer must not write files where a path points.
        Console::Unregister("screenshot");
        for (int i = 0; i < START_FRAMES; ++i) world.Frame();
        return true;
    }();
    (void)started;
    (void)prefs;
    return world;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = Game();
    Console::Enqueue(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int i = 0; i < FRAMES_PER_INPUT && Console::HasQueuedCommands(); ++i) {
        Application::ResetQuit();
        Console::Wait(0);
        world.Frame();
    }
    while (Console::HasQueuedCommands()) {
        Application::ResetQuit();
        Console::Wait(0);
        Console::RunDue();
    }
    Application::ResetQuit();
    world.Frame();
    return 0;
}
