// VariableTracker: the process-wide table of tracked statistics by name. Gameplay reports new
// values (UpdateValue) or increments (AddValue); every change is cached, queued as dirty, raised
// through DataChange and, with auto-save, written at once under "Analytics." + key as JSON.
// While AnalyticsConfig.EnableVariableTracking is false every operation but GetDataAnyWay and
// ApplyData does nothing and reads report that no record exists.
//
//   VariableTracker::AddValue("Enemy Kills", 1);
//   VariableData kills = VariableTracker::GetDataAnyWay("Enemy Kills");
#pragma once
#include "game/meta/variable_data.h"

#include "engine/core/signal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace game {

class VariableTracker {
public:
    static constexpr const char* PREFS_KEY = "Analytics.";

    static void UpdateValue(const std::string& key, int32_t value);
    static void UpdateValue(const std::string& key, float value);
    static void AddValue(const std::string& key, int32_t count);
    static void AddValue(const std::string& key, float count);
    // Makes sure the variable exists: its record (loaded or new) is cached, dirty and saved.
    static void BindKey(const std::string& key);
    // The cached or saved record; false with an all-zero record when there is none (or
    // tracking is disabled).
    static bool TryGetData(const std::string& key, VariableData& data);
    // The cached, saved or a new record; cached from then on.
    static VariableData GetDataAnyWay(const std::string& key);
    static void ApplyData(const std::string& key, const VariableData& data);
    static void SaveAllDirty();

    // Reports every new value of `changeEvent` (which raises the new value) under `key`, and
    // `startValue` now. The event must outlive the tracking (EndTrack detaches from it). A key
    // tracked already is refused with the error "key <key> already added" and false.
    static bool StartTrack(const std::string& key, int32_t startValue,
                           engine::Signal<int32_t>& changeEvent);
    static bool StartTrack(const std::string& key, float startValue,
                           engine::Signal<float>& changeEvent);
    // Refused with the error "key <key> not found" and false when the key is not tracked.
    static bool EndTrack(const std::string& key);

    // Every record read or changed in this run, by key.
    static const std::map<std::string, VariableData>& Datas() { return _datas; }
    // The records changed since the last save, in the order they first changed.
    static const std::vector<std::pair<std::string, VariableData>>& SaveQueue() {
        return _saveQueue;
    }

    static engine::Signal<const VariableData&> DataChange;

    // Forgets the cache, the dirty queue, the tracking subscriptions and the settings read
    // from AnalyticsConfig (tests).
    static void ResetForTests();

private:
    // Read from AnalyticsConfig on first use (both true when it cannot be loaded).
    static bool Enabled();
    static bool AutoSave();
    template <class V>
    static bool Track(const std::string& key, V startValue, engine::Signal<V>& changeEvent);

    static inline std::map<std::string, VariableData> _datas;
    static inline std::vector<std::pair<std::string, VariableData>> _saveQueue;
    // The way to detach each tracked key's handler from its change event.
    static inline std::map<std::string, std::function<void()>> _tracking;
};

} // namespace game
