/*
 * Registers the two kinds of condition and reads and writes the saved counter as text. IsMet and
 * Process both go through Counter, so a missing or unreadable value counts as 0.
 */
#include "game/meta/unlock_conditions.h"

#include "game/saving/save_system.h"

#include "engine/core/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace game {

MA_REGISTER(CheckTrackingVariable, IUnlockCondition)

void CheckTrackingVariable::Reflect(engine::reflect::TypeBuilder<CheckTrackingVariable>& t) {
    t.Field("Variable", &CheckTrackingVariable::Variable)
        .Field("TrackingType", &CheckTrackingVariable::TrackingType)
        .Field("Target", &CheckTrackingVariable::Target);
}

} // namespace game

namespace game::counters {

// Derives from the interface in counters, not the one in game, so it cannot be put in an
// UnlockConditionList.
MA_REGISTER(SavedCounterCondition, counters::IUnlockCondition)

void SavedCounterCondition::Reflect(engine::reflect::TypeBuilder<SavedCounterCondition>& t) {
    t.Field("_prefsKey", &SavedCounterCondition::_prefsKey)
        .Field("RequiredCount", &SavedCounterCondition::RequiredCount);
}

// A counter that is not a number is reported and reads as 0.
double SavedCounterCondition::Counter() const {
    std::string text = SaveSystem::Load<std::string>(_prefsKey, "0");
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12abc" stops after 12 and is rejected, as is an empty text.
    // A following Process then saves 1 over it.
    if (error != std::errc() || end != text.data() + text.size()) {
        engine::Log::Error("SavedCounterCondition: counter \"{}\" is not a number: \"{}\"",
                           _prefsKey, text);
        return 0;
    }
    return value;
}

void SavedCounterCondition::SetCounter(double value) {
    // The "{}" format writes the shortest text that reads back as the same double.
    SaveSystem::Save(_prefsKey, fmt::format("{}", value));
}

} // namespace game::counters
