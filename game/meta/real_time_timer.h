// RealTimeTimer: a wall-clock period saved under a key, so that it keeps counting while the
// game is closed (the daily reward and the quest periods use it).
//   RealTimeTimer timer("Meta.Daily.Timer", 86400);
//   if (timer.IsTimeOut()) timer.ResetTimerToNow();
#pragma once
#include "engine/reflect/reflect.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace game {

// A span of local clock time in 100 ns ticks.
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

class RealTimeTimer {
public:
    struct SaveData {
        MA_TYPE(SaveData)
        // Local clock time in 100 ns ticks since the start of year 1.
        int64_t DataForSerializable = 0;
    };

    RealTimeTimer(std::string key, uint32_t durationInSeconds);

    // Whether the saved period has run out; also refreshes the saved moment. A missing record
    // counts as expired. A clock set back before the saved moment starts the period again from
    // now, so that the player waits at most one period and gets nothing twice.
    bool IsTimeOut();
    // Starts a new period now.
    void ResetTimerToNow();
    // What is left of the current period, as last loaded or written (negative once expired).
    TimeSpan RemainingTime() const;

    const std::string& PrefsKey() const { return _prefsKey; }
    uint32_t DurationInSeconds() const { return _durationInSeconds; }

private:
    std::string _prefsKey;
    uint32_t _durationInSeconds;
    SaveData _data;
};

} // namespace game
