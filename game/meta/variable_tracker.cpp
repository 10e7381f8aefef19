/*
 * Turns reported values and increments into records that hold a current value, a maximum and two
 * running totals. An update copies the record through GetDataAnyWay, derives the next one in
 * IntChange or FloatChange and gives it to ApplyData, which queues and caches it, notifies
 * listeners and then saves if auto-save is on. Tracked events join the same path, because their
 * handlers call UpdateValue. The cache, the dirty queue and the subscriptions are static and
 * shared by all callers.
 */
#include "game/meta/variable_tracker.h"

#include "game/meta/analytics_config.h"
#include "game/saving/record_json.h"
#include "game/saving/save_system.h"

#include "engine/core/log.h"
#include "engine/core/static_reset.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace game {

engine::Signal<const VariableData&> VariableTracker::DataChange;

namespace {

// Callers add in 64 bits and narrow here, so 2147483647 + 1 stays at 2147483647 instead of
// overflowing.
int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

VariableData FreshRecord(const std::string& key) {
    VariableData data;
    data.Key = key;
    return data;
}

// The record after the integer current value moved by `change` to `current`: an increase adds
// to the added total, a decrease adds its size to the reduced total.
VariableData IntChange(const VariableData& previous, int32_t current, int64_t change) {
    // Starts from a copy so that the key and the float figures survive. With current 10, maximum
    // 10 and reduced total 0, a change of -3 gives current 7, reduced total 3 and maximum still
    // 10.
    VariableData next = previous;
    next.Type = TrackingVariableType::Int;
    next.CurrentIntValue = current;
    if (change >= 0)
        next.AddIntValue = Saturate(int64_t(previous.AddIntValue) + change);
    else
        next.ReducedIntValue = Saturate(int64_t(previous.ReducedIntValue) - change);
    // A new record starts with maximum 0, so a variable that has only been negative keeps a
    // maximum of 0.
    next.MaxIntValue = std::max(previous.MaxIntValue, current);
    return next;
}

VariableData FloatChange(const VariableData& previous, float current, float change) {
    VariableData next = previous;
    next.Type = TrackingVariableType::Float;
    next.CurrentFloatValue = current;
    // One of the two totals gets 0: a change of -2.5 adds 0 here and 2.5 to the reduced total
    // below.
    next.AddFloatValue = previous.AddFloatValue + std::max(change, 0.f);
    next.ReducedFloatValue = previous.ReducedFloatValue + std::abs(std::min(change, 0.f));
    next.MaxFloatValue = std::max(previous.MaxFloatValue, current);
    return next;
}

struct TrackerSettings {
    bool read = false;
    bool enabled = true;
    bool autoSave = true;
};
TrackerSettings settings;

const TrackerSettings& Settings() {
    if (!settings.read) {
        // Set before the lookup, so a missing config is not searched for again; the defaults then
        // hold until the settings are reset.
        settings.read = true;
        if (AnalyticsConfig* config = AnalyticsConfig::InstanceOrNull()) {
            settings.enabled = config->EnableVariableTracking;
            settings.autoSave = config->IsAutoSave();
        }
    }
    return settings;
}

} // namespace

bool VariableTracker::Enabled() { return Settings().enabled; }
bool VariableTracker::AutoSave() { return Settings().autoSave; }

void VariableTracker::UpdateValue(const std::string& key, int32_t value) {
    if (!Enabled()) return;
    VariableData previous = GetDataAnyWay(key);
    // Widened before subtracting: going from -2000000000 to 2000000000 is a change of 4000000000,
    // which does not fit int32_t.
    ApplyData(key, IntChange(previous, value, int64_t(value) - previous.CurrentIntValue));
}

void VariableTracker::UpdateValue(const std::string& key, float value) {
    if (!Enabled()) return;
    VariableData previous = GetDataAnyWay(key);
    ApplyData(key, FloatChange(previous, value, value - previous.CurrentFloatValue));
}

// A negative count is counted like UpdateValue counts a decrease: its size adds to the reduced
// total, so both ways of lowering a variable give the same figures.
void VariableTracker::AddValue(const std::string& key, int32_t count) {
    if (!Enabled()) return;
    VariableData previous = GetDataAnyWay(key);
    // The totals use the requested count, not the distance moved. At current 2147483647, adding 5
    // leaves the current value alone but still adds 5 to the added total.
    ApplyData(key, IntChange(previous, Saturate(int64_t(previous.CurrentIntValue) + count), count));
}

void VariableTracker::AddValue(const std::string& key, float count) {
    if (!Enabled()) return;
    VariableData previous = GetDataAnyWay(key);
    ApplyData(key, FloatChange(previous, previous.CurrentFloatValue + count, count));
}

void VariableTracker::BindKey(const std::string& key) {
    if (!Enabled()) return;
    // The record is applied even if it already existed, so listeners are notified and it is queued
    // with its figures unchanged.
    ApplyData(key, GetDataAnyWay(key));
}

bool VariableTracker::TryGetData(const std::string& key, VariableData& data) {
    // Cleared first, so a caller that reuses its variable does not see an earlier record after a
    // false result.
    data = VariableData{};
    if (!Enabled()) return false;
    if (auto it = _datas.find(key); it != _datas.end()) {
        data = it->second;
        return true;
    }
    // Loaded as text, so that an absent record (empty text) can be told from one that fails to
    // parse. Neither is cached here, so the next call looks again.
    std::string text = SaveSystem::Load<std::string>(PREFS_KEY + key, {});
    if (text.empty()) return false;
    std::string error;
    std::optional<VariableData> loaded = RecordJson<VariableData>::Read(text, error);
    if (!loaded) {
        engine::Log::Error("saved value \"{}{}\" is not a valid record: {}", PREFS_KEY, key, error);
        return false;
    }
    data = *loaded;
    _datas[key] = data;
    return true;
}

VariableData VariableTracker::GetDataAnyWay(const std::string& key) {
    if (auto it = _datas.find(key); it != _datas.end()) return it->second;
    // A saved text that is not a record is reported by the save system and starts afresh.
    VariableData data = SaveSystem::Load<VariableData>(PREFS_KEY + key, FreshRecord(key));
    // A new record is only cached at this point; it becomes dirty when ApplyData receives it.
    _datas[key] = data;
    return data;
}

void VariableTracker::ApplyData(const std::string& key, const VariableData& data) {
    // The queue holds one entry per key. Changes to A, B and A again leave A with its latest
    // record, followed by B.
    auto queued = std::find_if(_saveQueue.begin(), _saveQueue.end(),
                               [&](const auto& entry) { return entry.first == key; });
    if (queued != _saveQueue.end())
        queued->second = data;
    else
        _saveQueue.emplace_back(key, data);
    // Cached before the signal is raised, so a listener that looks the key up gets the new record.
    _datas[key] = data;
    DataChange.Raise(data);
    if (AutoSave()) SaveAllDirty();
}

void VariableTracker::SaveAllDirty() {
    if (!Enabled()) return;
    // Taken first: a save that leads to another change queues it for the next save.
    auto queue = std::move(_saveQueue);
    // A moved-from vector has no guaranteed content; clearing it makes the queue empty for changes
    // made during the loop.
    _saveQueue.clear();
    for (const auto& [key, data] : queue) SaveSystem::Save(PREFS_KEY + key, data);
}

template <class V>
bool VariableTracker::Track(const std::string& key, V startValue, engine::Signal<V>& changeEvent) {
    if (!Enabled()) return false;
    if (_tracking.contains(key)) {
        engine::Log::Error("key {} already added", key);
        return false;
    }
    // The key is captured by copy because the handler outlives this call. The type V selects the
    // integer or float UpdateValue.
    engine::Delegate<void(V)> handler = [key](V value) { UpdateValue(key, value); };
    changeEvent.Subscribe(handler);
    _tracking.emplace(key, [&changeEvent, handler] { changeEvent.Unsubscribe(handler); });
    // The start value counts as a change from the saved one: with 3 saved, starting at 5 adds 2 to
    // the added total.
    UpdateValue(key, startValue);
    return true;
}

bool VariableTracker::StartTrack(const std::string& key, int32_t startValue,
                                 engine::Signal<int32_t>& changeEvent) {
    return Track(key, startValue, changeEvent);
}

bool VariableTracker::StartTrack(const std::string& key, float startValue,
                                 engine::Signal<float>& changeEvent) {
    return Track(key, startValue, changeEvent);
}

bool VariableTracker::EndTrack(const std::string& key) {
    if (!Enabled()) return false;
    auto it = _tracking.find(key);
    if (it == _tracking.end()) {
        engine::Log::Error("key {} not found", key);
        return false;
    }
    // Moved out first, because erasing the entry destroys the stored function.
    auto detach = std::move(it->second);
    _tracking.erase(it);
    detach();
    return true;
}

void VariableTracker::ResetForTests() {
    _datas.clear();
    _saveQueue.clear();
    _tracking.clear();
    DataChange.Clear();
    // Clears the read flag too, so the next call consults AnalyticsConfig again.
    settings = TrackerSettings{};
}
MA_STATIC_RESET(VariableTracker::ResetForTests)

} // namespace game
