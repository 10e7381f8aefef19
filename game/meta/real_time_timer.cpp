#include "game/meta/real_time_timer.h"

#include "game/saving/save_system.h"

#include "engine/core/time.h"

namespace game {

MA_REGISTER(RealTimeTimer::SaveData, engine::reflect::NoBase)

void RealTimeTimer::SaveData::Reflect(engine::reflect::TypeBuilder<SaveData>& t) {
    t.Field("DataForSerializable", &SaveData::DataForSerializable);
}

RealTimeTimer::RealTimeTimer(std::string key, uint32_t durationInSeconds)
    : _prefsKey(std::move(key)), _durationInSeconds(durationInSeconds) {}

bool RealTimeTimer::IsTimeOut() {
    _data = SaveSystem::HasKey(_prefsKey) ? SaveSystem::Load<SaveData>(_prefsKey, SaveData{})
                                          : SaveData{};
    int64_t now = engine::Time::WallClockTicks();
    int64_t elapsed = now - _data.DataForSerializable;
    if (elapsed < 0) {
        // The clock went back past the start of the period: count the period from now rather
        // than waiting until the clock catches up again, which may be far away.
        ResetTimerToNow();
        return false;
    }
    return elapsed > int64_t(_durationInSeconds) * engine::Time::TICKS_PER_SECOND;
}

void RealTimeTimer::ResetTimerToNow() {
    _data.DataForSerializable = engine::Time::WallClockTicks();
    SaveSystem::Save(_prefsKey, _data);
}

TimeSpan RealTimeTimer::RemainingTime() const {
    int64_t end =
        _data.DataForSerializable + int64_t(_durationInSeconds) * engine::Time::TICKS_PER_SECOND;
    return TimeSpan(end - engine::Time::WallClockTicks());
}

} // namespace game
