#include "game/meta/meta_commands.h"

#include "game/meta/daily_reward.h"

#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>

namespace game {

namespace {

const bool registered = [] {
    engine::Application::AddStartupHook(engine::Application::StartupPhase::BeforeFirstScene,
                                        &RegisterMetaCommands);
    return true;
}();

// "1d 02:03:04" or "02:03:04"; negative spans as "0".
std::string FormatSpan(TimeSpan span) {
    using namespace std::chrono;
    if (span.count() <= 0) return "0";
    auto total = duration_cast<seconds>(span).count();
    int64_t days = total / 86400, rest = total % 86400;
    std::string clock = fmt::format("{:02}:{:02}:{:02}", rest / 3600, rest / 60 % 60, rest % 60);
    return days ? fmt::format("{}d {}", days, clock) : clock;
}

void AdvanceTime(double seconds) {
    if (!std::isfinite(seconds)) throw engine::CommandError("SECONDS must be a finite number");
    int64_t ticks = std::llround(seconds * double(engine::Time::TICKS_PER_SECOND));
    engine::Time::SetWallClockTicks(engine::Time::WallClockTicks() + ticks);
    engine::Log::Info("wall clock moved by {} s", seconds);
}

std::string DailyStatus() {
    if (!StickyFactorConfig::InstanceOrNull()) throw engine::CommandError("no StickyFactorConfig");
    // The same check the start popup makes before it offers the reward.
    bool available = DailyReward::CanShow();
    int32_t count = DailyReward::EarnedCount(), days = DailyReward::DayCount();
    if (available)
        return fmt::format("daily: day {} of {} available", DailyReward::NextDay(), days);
    return fmt::format("daily: day {} of {} collected, next in {}", count, days,
                       FormatSpan(DailyReward::RemainingTime()));
}

std::string DailyCollect() {
    if (!StickyFactorConfig::InstanceOrNull()) throw engine::CommandError("no StickyFactorConfig");
    if (!DailyReward::CanShow())
        return fmt::format("daily: refused, today's reward is collected; next in {}",
                           FormatSpan(DailyReward::RemainingTime()));
    DailyReward::EarnReward();
    return fmt::format("daily: collected day {}", DailyReward::EarnedCount());
}

} // namespace

void RegisterMetaCommands() {
    engine::Console::Register(
        "time.advance", "move the wall clock of real-time timers by SECONDS (may be negative)",
        &AdvanceTime);
    engine::Console::Register("daily.status", "the daily reward: available, or the time left",
                              &DailyStatus);
    engine::Console::Register("daily.collect", "collect today's daily reward", &DailyCollect);
}

} // namespace game
