// merge-arena: reads the command line, starts the platform (window or headless), the
// preferences store, audio and the console, loads the first scene of the build and runs the
// frame loop until the game, the console or the window asks to quit.
#include "app/balance/balance_run.h"
#include "app/console_overlay.h"
#include "app/options.h"
#include "app/replay_session.h"
#include "app/startup_timer.h"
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
#include "engine/replay/recorder.h"
#include "engine/replay/replay_player.h"
#include "engine/scene/build_list.h"
#include "engine/scene/scene_manager.h"
#include "engine/watch/content_watcher.h"
#include "game/bot/autoplay_bot.h"
#include "game/flow/levels_manager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

// A recorded or replayed run in the window keeps every frame --dt long (paced to real time), so
// that it plays back frame for frame; its wall clock starts at the real one (or the recorded).
game::bot::Mode BotMode(app::AutoplayMode mode) {
    switch (mode) {
    case app::AutoplayMode::Idle: return game::bot::Mode::Idle;
    case app::AutoplayMode::Random: return game::bot::Mode::Random;
    default: return game::bot::Mode::Bot;
    }
}

bool FixedFrames(const app::Options& o) {
    return o.headless || !o.record.empty() || !o.replay.empty();
}

std::unique_ptr<engine::Clock> MakeClock(const app::Options& o, const engine::Recording* replay) {
    if (!FixedFrames(o)) return std::make_unique<engine::RealClock>();
    auto clock = std::make_unique<engine::VirtualClock>(o.dt);
    if (replay)
        clock->SetWallTicks(replay->wallTicks, 0);
    else if (!o.headless)
        clock->SetWallTicks(engine::RealClock().WallTicks(0), 0);
    return clock;
}

// A headless run that may take pictures (--screenshot, the screenshot command in its script, or
// commands from standard input, which are not known in advance) draws offscreen; any other
// headless run has no GL at all.
bool TakesPictures(const app::Options& o, const engine::Recording* replay) {
    if (replay)
        for (const auto& command : replay->commands)
            if (command.line.find("screenshot") != std::string::npos) return true;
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

bool StartPlatform(const app::Options& o, const engine::Recording* replay) {
    engine::PlatformOptions p;
    p.headless = o.headless && !TakesPictures(o, replay);
    p.offscreen = o.headless && TakesPictures(o, replay);
    if (p.headless) return true;
    return engine::Platform::Instance().Start(p);
}

bool LimitReached(const app::Options& o, engine::World& world) {
    if (o.frames && engine::Time::FrameCount() >= *o.frames) return true;
    // Running time, not game time: a paused game (time scale 0) still ends its run.
    if (o.seconds && world.GetTime().unscaledTime >= *o.seconds - 1e-9) return true;
    return false;
}

// Starts recording the world's run; false when the file cannot be written.
bool StartRecording(const app::Options& o, engine::World& world,
                    std::optional<engine::Recorder>& recorder) {
    if (o.record.empty()) return true;
    std::string error;
    recorder.emplace(world);
    if (recorder->Start(o.record, app::RecordingHeader(o, world.GetClock().WallTicks(0)), error))
        return true;
    engine::Log::Error("--record {}", error);
    recorder.reset();
    return false;
}

void EndRecording(std::optional<engine::Recorder>& recorder, engine::World& world) {
    if (!recorder) return;
    recorder->Finish();
    std::error_code ec;
    auto bytes = std::filesystem::file_size(recorder->Path(), ec);
    engine::Log::Info("recorded {} frames to {} ({} bytes)", world.GetTime().frameCount,
                      recorder->Path(), ec ? 0 : bytes);
}

// 0 when the replay matched its recording, 1 when it differs.
int EndReplay(const app::Options& o, const std::optional<engine::ReplayPlayer>& player) {
    if (!player) return 0;
    std::string report = player->Report();
    std::printf("replay %s: %s\n", o.replay.c_str(), report.c_str());
    std::fflush(stdout);
    return player->Matched() ? 0 : 1;
}

int Run(app::Options o, app::StartupTimer& startup) {
    engine::LogLevel level;
    if (engine::Log::ParseLevel(o.logLevel, level)) engine::Log::SetLevel(level);
    if (!o.contentDir.empty()) engine::Content::SetRoot(o.contentDir);
    if (!ContentFound(o) || !PhysicsLayersRead()) return 1;
    std::optional<engine::Recording> replay;
    if (!o.replay.empty()) {
        if (auto code = app::ReadReplay(o, replay.emplace())) return *code;
        app::TakeReplayOptions(*replay, o);
    }
    if (o.seed) engine::Random::SetSeed(*o.seed);
    const engine::Recording* recorded = replay ? &*replay : nullptr;
    if (o.startLevel) game::LevelsManager::StartAtLevel(*o.startLevel - 1);
    engine::Application::SetHeadless(o.headless);
    engine::Application::SetDevelopmentBuild(true);

    engine::Prefs::Install(recorded ? app::RecordedPrefs(*recorded)
                                    : engine::PrefsStore::OpenInDirectory(
                                          o.dataDir.empty() ? engine::Prefs::DefaultDataDirectory()
                                                            : std::filesystem::path(o.dataDir)));
    startup.PlatformStarting();
    if (!StartPlatform(o, recorded)) {
        engine::Prefs::Uninstall();
        return 1;
    }
    startup.PlatformStarted();

    int exitCode = 0;
    {
        engine::World world(MakeClock(o, recorded));
        engine::Prefs::AttachTo(world);
        std::optional<engine::Recorder> recorder;
        if (!StartRecording(o, world, recorder)) exitCode = 1;
        std::optional<engine::ReplayPlayer> player;
        if (recorded) player.emplace(world, *recorded);
        engine::Console::AttachTo(world);
        if (o.watch) engine::ContentWatcher::Of(world);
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
        if (o.autoplay != app::AutoplayMode::Off)
            game::bot::AutoplayBot::Start(world, {BotMode(o.autoplay), o.levels});

        engine::Application::RunStartupHooks(engine::Application::StartupPhase::BeforeFirstScene);
        if (exitCode != 0) {
            // the recording could not be started: said above
        } else if (!engine::SceneManager::Get().LoadScene(0)) {
            engine::Log::Error("start-up: the first scene of {} could not be loaded",
                               engine::Content::FullPath(engine::BuildList::kPath).string());
            exitCode = 1;
        } else {
            engine::Application::RunStartupHooks(
                engine::Application::StartupPhase::AfterFirstScene);
            // In the window frames keep to real time: measured, or paced when each is --dt long.
            auto* realClock = dynamic_cast<engine::RealClock*>(&world.GetClock());
            std::optional<engine::RealClock> pacer;
            if (!o.headless && !realClock) pacer.emplace();
            const int pace = int(std::lround(1.0 / o.dt));
            auto& platform = engine::Platform::Instance();
            while (!engine::Application::QuitRequested() && !platform.QuitRequested() &&
                   !LimitReached(o, world) && !InputDone(input, o) &&
                   !(player && player->Finished())) {
                platform.PumpEvents();
                world.Frame();
                platform.Present();
                startup.AfterFrame();
                if (realClock) realClock->WaitForFrame(engine::Time::TargetFrameRate());
                if (pacer) {
                    pacer->WaitForFrame(pace);
                    pacer->FrameDelta();
                }
            }
            if (!o.screenshot.empty() && !engine::Renderer::Of(world).Screenshot(o.screenshot))
                exitCode = 1;
            if (engine::Application::QuitRequested()) exitCode = engine::Application::ExitCode();
            EndRecording(recorder, world);
            if (player) exitCode = EndReplay(o, player);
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
    app::StartupTimer startup;
    engine::Application::SetVersion(MA_VERSION);
    app::Options options;
    if (auto code = app::ParseOptions(argc, argv, options)) return *code;
    if (options.balance)
        return app::balance::RunBalance(options.balanceOptions, app::balance::CurrentProgram());
    if (options.soakReport) return app::soak::RunSoakReport(options.soakReportOptions);
    return Run(options, startup);
}
