// VariableData: the record of one tracked statistic (its current value, maximum and the running
// totals of increases and decreases), saved as JSON. TrackingVariable: the authored name of one,
// as quests and unlock conditions hold it.
#pragma once
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <string>

namespace game {

enum class TrackingVariableType : int32_t { Int = 0, Float = 1 };

// Which figure of a record a reader wants.
enum class TrackingType : int32_t { Max = 0, Current = 1, Added = 2, Reduced = 3 };

struct VariableData {
    MA_TYPE(VariableData)

    std::string Key;
    TrackingVariableType Type = TrackingVariableType::Int;
    int32_t MaxIntValue = 0;
    int32_t CurrentIntValue = 0;
    int32_t AddIntValue = 0;
    int32_t ReducedIntValue = 0;
    float MaxFloatValue = 0;
    float CurrentFloatValue = 0;
    float AddFloatValue = 0;
    float ReducedFloatValue = 0;

    // The figure of the live type as a float; writing an Int record truncates toward zero.
    // A Type other than Int or Float throws std::out_of_range.
    float MaxValue() const;
    void SetMaxValue(float value);
    float CurrentValue() const;
    void SetCurrentValue(float value);
    float AddValue() const;
    void SetAddValue(float value);
    float ReducedValue() const;
    void SetReducedValue(float value);

    // Throws std::out_of_range naming "trackingType" for a value outside TrackingType.
    float GetValue(TrackingType trackingType) const;
    // Empty for a record the game can use; else why not (a saved Type that is neither Int nor
    // Float), so that such a saved record is not read.
    std::string InvalidReason() const;

    bool operator==(const VariableData&) const = default;
};

struct TrackingVariable {
    MA_TYPE(TrackingVariable)

    std::string Key;

    // The variable's record, bound (created and saved) when it does not exist yet; the all-zero
    // record while tracking is disabled.
    VariableData GetData() const;
};

} // namespace game
