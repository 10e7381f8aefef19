// merge-arena: reads the command line, starts the platform (window or headless), the
// preferences store, audio and the console, loads the first scene of the build and runs the
// frame loop until the game, the console or the window asks to quit.
#include "app/console_overlay.h"
#include "app/options.h"
#include "engine/assets/content.h"
#include "engine/audio/audio_system.h"
#include "engine/console/console.h"
#include "engine/console/console_input.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "engine/physics/physics_settings.h"
#include "engine/platform/platform.h"
#include "engine/platform/vibration.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/scene/build_list.h"
#include "engine/scene/scene_manager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

std::unique_ptr<engine::Clock> MakeClock(const app::Options& o) {
    if (o.headless) return std::make_unique<engine::VirtualClock>(o.dt);
    return std::make_unique<engine::RealClock>();
}

// A headless run that may take pictures (--screenshot, the screenshot command in its script, or
// commands from standard input, which are not known in advance) draws offscreen; any other
// headless run has no GL at all.
bool TakesPictures(const app::Options& o) {
    return !o.screenshot.empty() || o.exec.find("screenshot") != std::string::npos || o.console;
}

// Where the content folder came from, for errors that must say how to give another.
std::string ContentOrigin(const app::Options& o) {
    if (!o.contentDir.empty()) return "--content";
    const char* env = std::getenv("MA_CONTENT_DIR");
    if (env && *env) return "MA_CONTENT_DIR";
    return "the default ./content";
}

bool ContentFound(const app::Options& o) {
    if (engine::Content::Exists(engine::BuildList::kPath)) return true;
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(engine::Content::Root(), ec);
    engine::Log::Error("start-up: no content in '{}' (from {}): it has no {}; give the content "
                       "folder with --content DIR or the MA_CONTENT_DIR variable",
                       folder.string(), ContentOrigin(o), engine::BuildList::kPath);
    return false;
}

// The physics layers are content the levels cannot do without (their objects name the layers):
// a broken physics.json stops the run at once instead of failing every level later.
bool PhysicsLayersRead() {
    if (engine::PhysicsSettings::Load("physics.json")) return true;
    engine::Log::Error("start-up: physics.json has errors (above); the game cannot run without its "
                       "layers and stops");
    return false;
}

// A headless run reading standard input ends once the input has ended and every command read
// from it has run, its waits included.
bool InputDone(const std::optional<engine::ConsoleInput>& input, const app::Options& o) {
    return o.headless && input && !input->IsOpen() && engine::Console::IsIdle();
}

bool StartPlatform(const app::Options& o) {
    engine::PlatformOptions p;
    p.headless = o.headless && !TakesPictures(o);
    p.offscreen = o.headless && TakesPictures(o);
    if (p.headless) return true;
    return engine::Platform::Instance().Start(p);
}

bool LimitReached(const app::Options& o, engine::World& world) {
    if (o.frames && engine::Time::FrameCount() >= *o.frames) return true;
    // Running time, not game time: a paused game (time scale 0) still ends its run.
    if (o.seconds && world.GetTime().unscaledTime >= *o.seconds - 1e-9) return true;
    return false;
}

int Run(const app::Options& o) {
    engine::LogLevel level;
    if (engine::Log::ParseLevel(o.logLevel, level)) engine::Log::SetLevel(level);
    if (o.seed) engine::Random::SetSeed(*o.seed);
    if (!o.contentDir.empty()) engine::Content::SetRoot(o.contentDir);
    if (!ContentFound(o) || !PhysicsLayersRead()) return 1;
    if (o.autoplay) {
        std::fprintf(stderr, "merge-arena: --autoplay is not available in this build yet\n");
        return 2;
    }
    engine::Application::SetHeadless(o.headless);
    engine::Application::SetDevelopmentBuild(true);

    engine::Prefs::Install(engine::PrefsStore::OpenInDirectory(
        o.dataDir.empty() ? engine::Prefs::DefaultDataDirectory()
                          : std::filesystem::path(o.dataDir)));
    if (!StartPlatform(o)) {
        engine::Prefs::Uninstall();
        return 1;
    }

    int exitCode = 0;
    {
        engine::World world(MakeClock(o));
        engine::Prefs::AttachTo(world);
        engine::Console::AttachTo(world);
        engine::InputService::Of(world).Bindings(); // input.json now: a bad one shows at start
        engine::Renderer::Of(world);
        if (!o.headless) {
            world.GetService<engine::AudioSystem>().OpenDevice();
            engine::DeviceVibration::UseDevice(true);
        }
        if (!o.exec.empty()) engine::Console::Enqueue(o.exec);
        std::optional<engine::ConsoleInput> input;
        if (o.console) input.emplace(0);
        app::ConsoleOverlay overlay(world);

        engine::Application::RunStartupHooks(engine::Application::StartupPhase::BeforeFirstScene);
        if (!engine::SceneManager::Get().LoadScene(0)) {
            engine::Log::Error("start-up: the first scene of {} could not be loaded",
                               engine::Content::FullPath(engine::BuildList::kPath).string());
            exitCode = 1;
        } else {
            engine::Application::RunStartupHooks(
                engine::Application::StartupPhase::AfterFirstScene);
            auto* realClock = dynamic_cast<engine::RealClock*>(&world.GetClock());
            auto& platform = engine::Platform::Instance();
            while (!engine::Application::QuitRequested() && !platform.QuitRequested() &&
                   !LimitReached(o, world) && !InputDone(input, o)) {
                platform.PumpEvents();
                world.Frame();
                platform.Present();
                if (realClock) realClock->WaitForFrame(engine::Time::TargetFrameRate());
            }
            if (!o.screenshot.empty() && !engine::Renderer::Of(world).Screenshot(o.screenshot))
                exitCode = 1;
            if (engine::Application::QuitRequested()) exitCode = engine::Application::ExitCode();
        }
        input.reset();
        engine::DeviceVibration::Shutdown();
    }
    engine::Prefs::Uninstall();
    engine::Platform::Instance().Stop();
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    engine::Application::SetVersion(MA_VERSION);
    app::Options options;
    if (auto code = app::ParseOptions(argc, argv, options)) return *code;
    return Run(options);
}
