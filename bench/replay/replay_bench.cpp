// What recording costs: a headless frame of the first level's fight with and without a recorder
// (arg 1 / 0), the player tapping twice a second, and the bytes a minute of it writes. The
// recorder's share is the difference of the two frame times over the plain one. And the digest
// of one second alone (taken and written): its time and heap allocations, which must be none.
#include "bench/common/allocation_counter.h"
#include "engine/assets/content.h"
#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/prefs.h"
#include "engine/replay/recorder.h"
#include "engine/replay/recording.h"
#include "engine/replay/state_digest.h"
#include "engine/scene/scene_manager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

constexpr const char* POPUPS = "GameScreen/Popups";

// Past the consent, the daily reward and PLAY, into the fight.
void StartFight(engine::World& world) {
    engine::Prefs::SetInt("LicenseAccept", 1);
    engine::Prefs::SetInt("TutorialShown", 1);
    engine::Console::AttachTo(world);
    engine::Application::RunStartupHooks(engine::Application::StartupPhase::BeforeFirstScene);
    engine::SceneManager::Get().LoadScene("Project");
    const std::string daily = std::string(POPUPS) + "/StickyFactorPopup/Root/Panel/CollectButton";
    engine::Console::Enqueue("wait 4; ui.click " + daily + "; wait 0.3; ui.click " + daily +
                             "; wait 0.6; ui.click " + POPUPS +
                             "/StartGamePopup/Root/Panel/PlayButton; wait 1");
    while (!engine::Console::IsIdle()) world.Frame();
}

std::string RecordingPath() {
    return (std::filesystem::temp_directory_path() /
            ("replay_bench_" + std::to_string(::getpid()) + ".rec"))
        .string();
}

void BM_FightFrame(benchmark::State& state) {
    engine::Content::SetRoot(std::string(MA_SOURCE_DIR) + "/content");
    engine::ResetStaticState();
    engine::ScopedPrefs prefs;
    engine::World world;
    StartFight(world);
    const std::string path = RecordingPath();
    std::optional<engine::Recorder> recorder;
    if (state.range(0)) {
        recorder.emplace(world);
        engine::Recording header;
        header.version = "bench";
        std::string error;
        if (!recorder->Start(path, header, error)) state.SkipWithError(error.c_str());
    }
    // The first second is left out of the timing, with and without a recorder: the recorder's
    // buffers grow to the state's size in it, once a run.
    for (int i = 0; i < 60; ++i) world.Frame();
    const long headerBytes = recorder ? recorder->Size() : 0;
    int64_t frames = 0;
    for (auto _ : state) {
        if (frames % 30 == 0) engine::ScriptedInput::Of(world).Tap(engine::Vec2(540, 1500));
        world.Frame();
        ++frames;
    }
    if (recorder) {
        const double minutes = double(frames) * world.GetTime().unscaledDeltaTime / 60.0;
        state.counters["KB_per_minute"] = double(recorder->Size() - headerBytes) / 1024.0 / minutes;
        recorder->Finish();
        std::filesystem::remove(path);
    }
    engine::ResetStaticState();
}
// 900 frames after the first second: the fight of the first level, which is over by about 1100.
BENCHMARK(BM_FightFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(900);

// Five seconds into the fight, with the hero and the first enemies on the road and a board.
void BM_SecondDigest(benchmark::State& state) {
    engine::Content::SetRoot(std::string(MA_SOURCE_DIR) + "/content");
    engine::ResetStaticState();
    engine::ScopedPrefs prefs;
    engine::World world;
    StartFight(world);
    world.RunSeconds(5);
    const std::string path = RecordingPath();
    engine::RecordingWriter writer;
    engine::Recording header;
    header.version = "bench";
    header.contentHash = "bench";
    std::string error;
    if (!writer.Open(path, header, error)) state.SkipWithError(error.c_str());
    engine::StateDigest digest;
    int second = 0;
    auto take = [&] {
        engine::StateDigest::Take(digest);
        writer.WriteSecond(++second, second * 60, digest);
    };
    take(); // the buffers grow to the state's size: the digest's, then the writer's
    take();
    const uint64_t allocsBefore = bench::AllocationCount();
    for (auto _ : state) take();
    state.counters["allocs_per_digest"] =
        double(bench::AllocationCount() - allocsBefore) / double(state.iterations());
    state.counters["shown_values"] = double(digest.Fields().size());
    writer.Close(second * 60);
    std::filesystem::remove(path);
    engine::ResetStaticState();
}
BENCHMARK(BM_SecondDigest)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
