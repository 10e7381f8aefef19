// A fight on the real content: the first level through the game flow, the hero with the weapons
// of a first start (immortal, so the fight lasts) against enemies from the real templates, the
// start popup's PLAY pressed, then 20 s of frames (headless, 60 fps, fixed seed). Each frame is
// timed on its own: p50, p99 and the worst, the share of each phase of the frame, and the heap
// allocations per frame, frames with a hit and frames with a kill counted apart (a kill makes
// lasting things: the loot weapon on the board, the saved coins). The argument counts the units,
// the hero included; 7 is a typical level (the real-time factor).
#include "bench/common/allocation_counter.h"
#include "game/damage/damageable.h"
#include "game/flow/game_context.h"
#include "game/flow/levels_manager.h"
#include "game/units/enemy.h"
#include "game/units/enemy_manager.h"
#include "game/units/player.h"

#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/assets/template.h"
#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int FIGHT_FRAMES = 20 * 60;
constexpr const char* PLAY = "ui.click GameScreen/Popups/StartGamePopup/Root/Panel/PlayButton";
// A first start opens the daily reward over the start popup: collect, then close it.
constexpr const char* DAILY =
    "ui.click GameScreen/Popups/StickyFactorPopup/Root/Panel/CollectButton";

bool LevelStarted() {
    auto* context = game::GameContext::Instance();
    return context && !context->GetLevelsManager()->CurrentSceneName().empty();
}

struct FightScene {
    engine::ScopedPrefs prefs;
    engine::World world;
    int hits = 0;
    int kills = 0;

    explicit FightScene(int units) {
        engine::Content::SetRoot(std::string(MA_SOURCE_DIR) + "/content");
        engine::Random::SetSeed(20);
        engine::Prefs::SetInt("TutorialShown", 1); // a returning player: no tutorial popup
        engine::Console::AttachTo(world);
        engine::Application::RunStartupHooks(engine::Application::StartupPhase::BeforeFirstScene);
        engine::SceneManager::Get().LoadScene("Project");
        for (int i = 0; i < 1000 && !LevelStarted(); ++i) world.Frame();
        world.RunFrames(30);
        AddEnemies(units - 1);
        for (int i = 0; i < 2; ++i) {
            engine::Console::Execute(DAILY);
            world.RunSeconds(1);
        }
        if (auto* hero = world.FindObjectsOfType<game::Player>().front())
            hero->GetComponent<game::Damageable>()->SetImmortal(true);
        game::Damageable::OnTakeDamageGlobal.Subscribe([this](game::Damageable& hit) {
            ++hits;
            if (hit.HP() <= 0) ++kills;
        });
        engine::Console::Execute(PLAY);
        engine::Log::SetLevel(engine::LogLevel::Warning);
    }

    // The level's own enemies stay; more of the real templates stand in rows behind them.
    void AddEnemies(int wanted) {
        auto* manager = world.FindObjectsOfType<game::EnemyManager>().front();
        int have = int(world.FindObjectsOfType<game::Enemy>().size());
        const char* kinds[] = {"templates/units/EnemyGrunt.json", "templates/units/EnemyScout.json",
                               "templates/units/EnemyBrute.json"};
        for (int i = 0; have < wanted; ++i, ++have) {
            auto* templ = engine::Assets::Load<engine::Template>(kinds[i % 3]);
            engine::Vec3 at((i % 6) * 1.6f - 4.f, 0, 12.f + float(i / 6) * 1.8f);
            engine::GameObject* enemy = engine::Instantiate(
                templ, at, engine::math::Euler(0, 180, 0), &manager->transform());
            manager->Add(enemy->GetComponent<game::Enemy>());
        }
    }
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    size_t at = std::min(values.size() - 1, size_t(p * double(values.size())));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(at), values.end());
    return values[at];
}

void BM_Fight(benchmark::State& state) {
    const int units = int(state.range(0));
    std::vector<double> frameMs;
    engine::FramePhases phases;
    uint64_t quietAllocs = 0, hitAllocs = 0, killAllocs = 0;
    int quietFrames = 0, hitFrames = 0, killFrames = 0, totalHits = 0;
    size_t objectsAtEnd = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::ResetStaticState();
        auto scene = std::make_unique<FightScene>(units);
        scene->world.SetFramePhases(&phases);
        frameMs.reserve(frameMs.size() + FIGHT_FRAMES); // the bench's own list is not counted
        state.ResumeTiming();
        for (int f = 0; f < FIGHT_FRAMES; ++f) {
            int hitsBefore = scene->hits, killsBefore = scene->kills;
            uint64_t allocsBefore = bench::AllocationCount();
            auto start = std::chrono::steady_clock::now();
            scene->world.Frame();
            frameMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            uint64_t allocs = bench::AllocationCount() - allocsBefore;
            // The first second of the fight sets pools and lists to their size.
            if (f < 60) continue;
            if (scene->kills > killsBefore) {
                killAllocs += allocs;
                ++killFrames;
            } else if (scene->hits > hitsBefore) {
                hitAllocs += allocs;
                ++hitFrames;
            } else {
                quietAllocs += allocs;
                ++quietFrames;
            }
        }
        totalHits += scene->hits;
        objectsAtEnd = scene->world.ObjectCount();
        state.PauseTiming();
        scene->world.SetFramePhases(nullptr);
        scene.reset();
        engine::ResetStaticState();
        state.ResumeTiming();
    }
    double runs = double(state.iterations());
    double frames = double(frameMs.size());
    state.counters["p50_ms"] = Percentile(frameMs, 0.5);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["max_ms"] = *std::max_element(frameMs.begin(), frameMs.end());
    double wallMs = 0;
    for (double ms : frameMs) wallMs += ms;
    state.counters["realtime_x"] = frames / 60.0 / (wallMs / 1000.0);
    for (auto [name, seconds] : phases.Named())
        state.counters[std::string(name) + "_us"] = seconds * 1e6 / frames;
    state.counters["hits_per_s"] = totalHits / (runs * 20);
    // allocs_per_* is held to 0 by scripts/check-allocations.sh. A kill makes lasting things.
    state.counters["allocs_per_hit_frame"] = double(hitAllocs) / std::max(1, hitFrames);
    state.counters["allocs_per_quiet_frame"] = double(quietAllocs) / std::max(1, quietFrames);
    state.counters["heap_allocs_kill_frame"] = double(killAllocs) / std::max(1, killFrames);
    state.counters["kill_frames"] = killFrames;
    state.counters["objects_at_end"] = double(objectsAtEnd);
}
BENCHMARK(BM_Fight)
    ->Arg(7)
    ->Arg(10)
    ->Arg(30)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
