// Cost of the game flow: start-up from the project scene to the first level's Level.Init on
// the real content (headless, virtual clock, preferences in memory), a frame of the loaded
// level (time and heap allocations). Raises are measured in bench/events.
#include "bench/common/allocation_counter.h"
#include "game/flow/game_context.h"
#include "game/flow/levels_manager.h"

#include "engine/assets/content.h"
#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"

#include <benchmark/benchmark.h>

namespace {

bool LevelStarted() {
    auto* context = game::GameContext::Instance();
    return context && !context->GetLevelsManager()->CurrentSceneName().empty();
}

// Wall time of a fresh start: every content file read and built, every frame run, up to the
// frame in which the first level is initialised.
void BM_StartupToFirstLevel(benchmark::State& state) {
    engine::Content::SetRoot(std::string(MA_SOURCE_DIR) + "/content");
    int frames = 0;
    for (auto _ : state) {
        engine::ResetStaticState();
        engine::ScopedPrefs prefs;
        engine::World world;
        engine::SceneManager::Get().LoadScene("Project");
        frames = 0;
        while (!LevelStarted() && frames < 1000) {
            world.Frame();
            ++frames;
        }
        if (!LevelStarted()) state.SkipWithError("the first level did not start");
    }
    state.counters["frames"] = frames;
    engine::ResetStaticState();
}
BENCHMARK(BM_StartupToFirstLevel)->Unit(benchmark::kMillisecond);

// One headless frame of the first level once it has settled: the board with its slots, and with
// `weapons` more weapons on its tiles (arg). Allocations per frame must be 0.
void BM_LevelFrame(benchmark::State& state) {
    engine::Content::SetRoot(std::string(MA_SOURCE_DIR) + "/content");
    engine::ResetStaticState();
    engine::ScopedPrefs prefs;
    engine::World world;
    engine::Console::AttachTo(world);
    // As the game does: the start-up hooks run once the world exists (some create objects).
    engine::Application::RunStartupHooks(engine::Application::StartupPhase::BeforeFirstScene);
    engine::SceneManager::Get().LoadScene("Project");
    for (int i = 0; i < 1000 && !LevelStarted(); ++i) world.Frame();
    world.RunFrames(120);
    for (int64_t i = 0; i < state.range(0); ++i)
        engine::Console::Execute(i % 2 ? "board.spawn Axes 2" : "board.spawn Sword 1");
    world.RunFrames(120);
    uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        world.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        double(bench::AllocationCount() - before) / double(std::max<int64_t>(frames, 1));
    engine::ResetStaticState();
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(6)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
