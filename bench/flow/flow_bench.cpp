// Cost of the game flow: start-up from the project scene to the first level's Level.Init on
// the real content (headless, virtual clock, preferences in memory), and a plain event raise.
#include "game/audio/sound_player.h"
#include "game/events/event_manager.h"
#include "game/flow/game_context.h"
#include "game/flow/levels_manager.h"
#include "game/flow/object_config.h"
#include "game/saving/saving_type.h"

#include "engine/assets/content.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_manager.h"

#include <benchmark/benchmark.h>

namespace {

void ResetGame() {
    game::EventManager::ResetForTests();
    game::SoundPlayer::ResetForTests();
    game::ObjectConfigBase::ResetForTests();
    game::PreferencesSavingType::ResetForTests();
}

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
        ResetGame();
        engine::ScopedPrefs prefs;
        engine::World world;
        engine::SceneManager::Get().LoadScene(0);
        frames = 0;
        while (!LevelStarted() && frames < 1000) {
            world.Frame();
            ++frames;
        }
        if (!LevelStarted()) state.SkipWithError("the first level did not start");
    }
    state.counters["frames"] = frames;
    ResetGame();
}
BENCHMARK(BM_StartupToFirstLevel)->Unit(benchmark::kMillisecond);

// One raise of a plain event heard by 10 subscribers.
void BM_PlainRaise(benchmark::State& state) {
    ResetGame();
    int heard = 0;
    for (int i = 0; i < 10; ++i) game::EventManager::Add("Win", [&heard] { ++heard; });
    game::EventKey key("Win");
    for (auto _ : state) game::EventManager::Invoke(key);
    benchmark::DoNotOptimize(heard);
    ResetGame();
}
BENCHMARK(BM_PlainRaise);

} // namespace

BENCHMARK_MAIN();
