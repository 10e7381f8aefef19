#include "game/console/stats_command.h"

#include "game/base/level_loop_events.h"
#include "game/events/dispose_container.h"
#include "game/events/event_manager.h"

#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

#include <fmt/format.h>

#include <fstream>
#include <unistd.h>

namespace game {

namespace {

const bool registered = [] {
    engine::Application::AddStartupHook(engine::Application::StartupPhase::BeforeFirstScene,
                                        &RegisterStatsCommands);
    return true;
}();

// The second number of /proc/self/statm: resident pages.
size_t ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    size_t total = 0, resident = 0;
    if (!(statm >> total >> resident)) return 0;
    return resident * size_t(::sysconf(_SC_PAGESIZE)) / 1024;
}

// The level ends counted for stats.every, and its subscriptions.
struct Sampling {
    int32_t every = 0;
    int64_t levelEnds = 0;
    EventDisposal disposal;
};

Sampling& TheSampling() {
    static Sampling sampling;
    return sampling;
}

void ResetSampling() {
    Sampling& s = TheSampling();
    s.disposal.Dispose();
    s.every = 0;
    s.levelEnds = 0;
}
MA_STATIC_RESET(ResetSampling)

void OnLevelEnd() {
    Sampling& s = TheSampling();
    if (s.every > 0 && ++s.levelEnds % s.every == 0)
        engine::Log::Info("stats: levels {}, {}", s.levelEnds,
                          FormatRunStats(CurrentRunStats()).substr(7));
}

void SampleEvery(int32_t levels) {
    if (levels < 0) throw engine::CommandError("LEVELS must be 0 or more");
    ResetSampling();
    Sampling& s = TheSampling();
    s.every = levels;
    if (levels == 0) return;
    EventManager::Add(MainEnumEvent::Win, EventManager::Callback(&OnLevelEnd)).AddTo(s.disposal);
    EventManager::Add(MainEnumEvent::Fail, EventManager::Callback(&OnLevelEnd)).AddTo(s.disposal);
}

} // namespace

RunStats CurrentRunStats() {
    engine::World& world = engine::World::Current();
    return {ResidentKiB(), world.ObjectCount(), world.Tasks().Count(),
            world.GetService<engine::TweenRunner>().ActiveCount()};
}

std::string FormatRunStats(const RunStats& s) {
    return fmt::format("stats: rss {} KiB, objects {}, tasks {}, tweens {}", s.rssKiB, s.objects,
                       s.tasks, s.tweens);
}

void RegisterStatsCommands() {
    engine::Console::Register(
        "stats", "resident memory of the process, live objects, running tasks and live tweens",
        [] { engine::Log::Info("{}", FormatRunStats(CurrentRunStats())); });
    engine::Console::Register("stats.every",
                              "prints stats after every LEVELS level ends (wins and losses); 0 "
                              "stops",
                              &SampleEvery);
}

} // namespace game
