// Cost of the game flow: start-up from the project scene to the first level's Level.Init on
// the real content (headless, virtual clock, preferences in memory), the same with two-minute
// music tracks, a frame of the loaded level (time and heap allocations). Raises are measured in
// bench/events.
#include "bench/common/allocation_counter.h"
#include "game/audio/music_director.h"
#include "game/flow/game_context.h"
#include "game/flow/levels_manager.h"

#include "engine/assets/content.h"
#include "engine/audio/audio_clip.h"
#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

bool LevelStarted() {
    auto* context = game::GameContext::Instance();
    return context && !context->GetLevelsManager()->CurrentSceneName().empty();
}

double HeapInUseMb() {
    struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// A copy of the content folder whose menu and fight tracks are about two minutes long: the real
// tracks repeated by sox (4 x 32 s and 2 x 64 s). Removed with the object.
class LongMusicContent {
public:
    LongMusicContent() {
        if (std::system("command -v sox >/dev/null 2>&1") != 0) {
            _error = "sox is not installed (scripts/install-deps.sh installs it): it makes the "
                     "two-minute music tracks";
            return;
        }
        _root = fs::temp_directory_path() / ("ma-flow-bench-" + std::to_string(getpid()));
        std::error_code ec;
        fs::remove_all(_root, ec);
        fs::copy(fs::path(MA_SOURCE_DIR) / "content", _root, fs::copy_options::recursive, ec);
        if (ec) {
            _error = "cannot copy the content folder to " + _root.string() + ": " + ec.message();
            return;
        }
        if (!Repeat("menu.ogg", 4) || !Repeat("fight.ogg", 2)) return;
    }
    ~LongMusicContent() {
        std::error_code ec;
        if (!_root.empty()) fs::remove_all(_root, ec);
    }
    LongMusicContent(const LongMusicContent&) = delete;
    LongMusicContent& operator=(const LongMusicContent&) = delete;

    const fs::path& Root() const { return _root; }
    const std::string& Error() const { return _error; }

private:
    // Overwrites the copy's track with the real one played `times` times in a row.
    bool Repeat(const std::string& track, int times) {
        fs::path source = fs::path(MA_SOURCE_DIR) / "content/audio/music" / track;
        fs::path target = _root / "audio/music" / track;
        std::string command = "sox";
        for (int i = 0; i < times; ++i) command += " '" + source.string() + "'";
        command += " '" + target.string() + "' 2>&1";
        if (std::system(command.c_str()) == 0) return true;
        _error = "sox could not make " + target.string() + " (command: " + command + ")";
        return false;
    }

    fs::path _root;
    std::string _error;
};

// A fresh start on the content in `root`: every content file read and built, every frame run,
// up to the frame in which the first level is initialised. Besides the wall time it reports the
// heap held at that frame (what the start grew it by), the music tracks' length and how many of
// them were decoded whole (streamed tracks never are).
void StartupToFirstLevel(benchmark::State& state, const fs::path& root) {
    engine::Content::SetRoot(root);
    int frames = 0;
    double heapGrowth = 0;
    for (auto _ : state) {
        engine::ResetStaticState();
        double heapBefore = HeapInUseMb();
        engine::ScopedPrefs prefs;
        engine::World world;
        engine::SceneManager::Get().LoadScene("Project");
        frames = 0;
        while (!LevelStarted() && frames < 1000) {
            world.Frame();
            ++frames;
        }
        if (!LevelStarted()) state.SkipWithError("the first level did not start");
        heapGrowth = HeapInUseMb() - heapBefore;
        if (const auto* music = game::MusicConfig::InstanceOrNull()) {
            double seconds = 0, decoded = 0;
            for (const engine::AudioClip* clip : {music->MenuTrack.Get(), music->FightTrack.Get()})
                if (clip) {
                    seconds += clip->Length();
                    decoded += clip->IsDecoded() ? 1 : 0;
                }
            state.counters["music_s"] = seconds;
            state.counters["music_decoded"] = decoded;
        }
    }
    state.counters["frames"] = frames;
    state.counters["heap_growth_mb"] = heapGrowth;
    engine::ResetStaticState();
}

void BM_StartupToFirstLevel(benchmark::State& state) {
    StartupToFirstLevel(state, fs::path(MA_SOURCE_DIR) / "content");
}
BENCHMARK(BM_StartupToFirstLevel)->Unit(benchmark::kMillisecond);

// The same start with the menu and fight tracks about two minutes long: since music streams
// while it plays, it should cost what the real content costs (time and heap).
void BM_StartupToFirstLevelLongMusic(benchmark::State& state) {
    static const LongMusicContent content;
    if (!content.Error().empty()) {
        state.SkipWithError(content.Error().c_str());
        return;
    }
    StartupToFirstLevel(state, content.Root());
}
BENCHMARK(BM_StartupToFirstLevelLongMusic)->Unit(benchmark::kMillisecond);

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
