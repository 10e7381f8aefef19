#include "game/meta/real_time_timer.h"

#include "game/saving/save_system.h"

#include "engine/core/time.h"

#include <cstdint>

namespace game {

MA_REGISTER(RealTimeTimer::SaveData, engine::reflect::NoBase)

void RealTimeTimer::SaveData::Reflect(engine::reflect::TypeBuilder<SaveData>& t) {
    t.Field("DataForSerializable", &SaveData::DataForSerializable);
}

RealTimeTimer::RealTimeTimer(std::string key, uint32_t durationInSeconds)
    : _prefsKey(std::move(key)), _durationInSeconds(durationInSeconds) {}

namespace {

int64_t DurationTicks(uint32_t seconds) {
    return int64_t(seconds) * engine::Time::TICKS_PER_SECOND;
}

} // namespace

bool RealTimeTimer::IsTimeOut() {
    // A missing record counts as expired even with the clock at year 1.
    if (!SaveSystem::HasKey(_prefsKey)) {
        _data = SaveData{};
        return true;
    }
    _data = SaveSystem::Load<SaveData>(_prefsKey, SaveData{});
    int64_t now = engine::Time::WallClockTicks();
    int64_t elapsed = 0;
    // A saved moment so far back that the span does not fit (a damaged record) has expired.
    if (__builtin_sub_overflow(now, _data.DataForSerializable, &elapsed)) return true;
    if (elapsed < 0) {
        // The clock went back past the start of the period: count the period from now rather
        // than waiting until the clock catches up again, which may be far away.
        ResetTimerToNow();
        return false;
    }
    return elapsed > DurationTicks(_durationInSeconds);
}

void RealTimeTimer::ResetTimerToNow() {
    _data.DataForSerializable = engine::Time::WallClockTicks();
    SaveSystem::Save(_prefsKey, _data);
}

// Saturated: a damaged record far from now gives the longest span rather than overflowing.
TimeSpan RealTimeTimer::RemainingTime() const {
    int64_t end = 0, left = 0;
    if (__builtin_add_overflow(_data.DataForSerializable, DurationTicks(_durationInSeconds), &end))
        end = INT64_MAX;
    if (__builtin_sub_overflow(end, engine::Time::WallClockTicks(), &left))
        left = end < 0 ? INT64_MIN : INT64_MAX;
    return TimeSpan(left);
}

} // namespace game
