/*
 * Measures memory and live engine objects, prints them as one line, and reads sample lines back. A
 * static initializer hooks RegisterStatsCommands into startup; stats then prints at once, while
 * stats.every makes StatsSampling count Win and Fail events and print at each multiple.
 * StatsFields writes the wording for both line forms, and the pattern in ParseStatsSample repeats
 * that wording, so the two have to change together.
 */
#include "game/console/stats_command.h"

#include "game/base/level_loop_events.h"
#include "game/events/dispose_container.h"
#include "game/events/event_manager.h"

#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

#include <fmt/format.h>

#include <fstream>
#include <regex>
#include <unistd.h>

namespace game {

namespace {

// Exists for its initializer, which adds the hook while the program's statics are set up.
const bool registered = [] {
    engine::Application::AddStartupHook(engine::Application::StartupPhase::BeforeFirstScene,
                                        &RegisterStatsCommands);
    return true;
}();

// The second number of /proc/self/statm: resident pages.
size_t ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    size_t total = 0, resident = 0;
    // An unreadable file gives 0 instead of an error, so the rest of the line can still be
    // printed.
    if (!(statm >> total >> resident)) return 0;
    // Pages to KiB: 15000 pages of 4096 bytes are 60000 KiB.
    return resident * size_t(::sysconf(_SC_PAGESIZE)) / 1024;
}

// The level ends counted for stats.every, and its subscriptions. It lives with the world, so
// that its subscriptions end before the events they are in (a static would outlive them).
class StatsSampling final : public engine::Service {
public:
    explicit StatsSampling(engine::World&) {}

    void Every(int32_t levels) {
        // Dropping the old subscriptions first keeps a repeated call from counting each level end
        // twice, and makes 0 a plain stop.
        _disposal.Dispose();
        _every = levels;
        _levelEnds = 0;
        if (levels == 0) return;
        auto onEnd = EventManager::Callback::Bind(this, &StatsSampling::OnLevelEnd);
        EventManager::Add(MainEnumEvent::Win, onEnd).AddTo(_disposal);
        EventManager::Add(MainEnumEvent::Fail, onEnd).AddTo(_disposal);
    }

private:
    void OnLevelEnd() {
        // _every is above 0 here, because Every subscribes only for a nonzero count and
        // SampleEvery refuses negative ones. With 50, the lines come at 50, 100, 150.
        if (++_levelEnds % _every == 0)
            engine::Log::Info("{}", FormatStatsSample({_levelEnds, CurrentRunStats()}));
    }

    int32_t _every = 0;
    int64_t _levelEnds = 0;
    EventDisposal _disposal;
};

void SampleEvery(int32_t levels) {
    if (levels < 0) throw engine::CommandError("LEVELS must be 0 or more");
    engine::World::Current().GetService<StatsSampling>().Every(levels);
}

std::string StatsFields(const RunStats& s) {
    return fmt::format("rss {} KiB, objects {}, tasks {}, tweens {}", s.rssKiB, s.objects, s.tasks,
                       s.tweens);
}

} // namespace

RunStats CurrentRunStats() {
    engine::World& world = engine::World::Current();
    // The values fill RunStats by position, so their order must follow its fields.
    return {ResidentKiB(), world.ObjectCount(), world.Tasks().Count(),
            world.GetService<engine::TweenRunner>().ActiveCount()};
}

std::string FormatRunStats(const RunStats& s) { return "stats: " + StatsFields(s); }

std::string FormatStatsSample(const StatsSample& sample) {
    return fmt::format("stats: levels {}, {}", sample.levels, StatsFields(sample.stats));
}

std::optional<StatsSample> ParseStatsSample(const std::string& line) {
    static const std::regex form(
        R"(stats: levels (\d+), rss (\d+) KiB, objects (\d+), tasks (\d+), tweens (\d+))");
    std::smatch m;
    // A line of the plain stats command has no levels part and so yields none.
    if (!std::regex_search(line, m, form)) return std::nullopt;
    try {
        return StatsSample{
            std::stoll(m[1]),
            {std::stoull(m[2]), std::stoull(m[3]), std::stoull(m[4]), std::stoull(m[5])}};
    } catch (const std::exception&) {
        return std::nullopt; // a number beyond its type: not a line of ours
    }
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
