/*
 * Holds each figure of a record twice, as an integer and as a float, and lets Type choose the live
 * one, so callers can work in float throughout. Each accessor hands a pair of member pointers to
 * Read or Write, where that choice is made, and GetValue picks the accessor by TrackingType.
 * TrackingVariable::GetData asks VariableTracker for the record and binds the key if the first
 * lookup finds none.
 */
#include "game/meta/variable_data.h"

#include "game/meta/variable_tracker.h"

#include <stdexcept>

namespace game {

MA_REGISTER(VariableData, engine::reflect::NoBase)
MA_REGISTER(TrackingVariable, engine::reflect::NoBase)
MA_ENUM(TrackingVariableType, {"Int", TrackingVariableType::Int},
        {"Float", TrackingVariableType::Float})
MA_ENUM(TrackingType, {"Max", TrackingType::Max}, {"Current", TrackingType::Current},
        {"Added", TrackingType::Added}, {"Reduced", TrackingType::Reduced})

void VariableData::Reflect(engine::reflect::TypeBuilder<VariableData>& t) {
    t.Field("Key", &VariableData::Key)
        .Field("Type", &VariableData::Type)
        .Field("MaxIntValue", &VariableData::MaxIntValue)
        .Field("CurrentIntValue", &VariableData::CurrentIntValue)
        .Field("AddIntValue", &VariableData::AddIntValue)
        .Field("ReducedIntValue", &VariableData::ReducedIntValue)
        .Field("MaxFloatValue", &VariableData::MaxFloatValue)
        .Field("CurrentFloatValue", &VariableData::CurrentFloatValue)
        .Field("AddFloatValue", &VariableData::AddFloatValue)
        .Field("ReducedFloatValue", &VariableData::ReducedFloatValue);
}

void TrackingVariable::Reflect(engine::reflect::TypeBuilder<TrackingVariable>& t) {
    t.Field("Key", &TrackingVariable::Key);
}

namespace {

// The field of the live type: `ints` for Int records, `floats` for Float records.
template <class Record, class IntField, class FloatField>
float Read(Record& record, IntField ints, FloatField floats) {
    // Only the live half of the pair is read; a number left in the other field is ignored. Large
    // integers are rounded on the way to float: 16777217 reads as 16777216.
    switch (record.Type) {
    case TrackingVariableType::Int: return static_cast<float>(record.*ints);
    case TrackingVariableType::Float: return record.*floats;
    }
    // The enum can hold any int32_t, so a Type filled from saved data can miss both cases.
    throw std::out_of_range("VariableData.Type: not Int or Float");
}

template <class Record, class IntField, class FloatField>
void Write(Record& record, IntField ints, FloatField floats, float value) {
    switch (record.Type) {
    // The cast drops the fraction, so 2.9 is stored as 2 and -2.9 as -2. The value has to fit
    // int32_t.
    case TrackingVariableType::Int: record.*ints = static_cast<int32_t>(value); return;
    case TrackingVariableType::Float: record.*floats = value; return;
    }
    throw std::out_of_range("VariableData.Type: not Int or Float");
}

} // namespace

float VariableData::MaxValue() const {
    return Read(*this, &VariableData::MaxIntValue, &VariableData::MaxFloatValue);
}
void VariableData::SetMaxValue(float value) {
    Write(*this, &VariableData::MaxIntValue, &VariableData::MaxFloatValue, value);
}
float VariableData::CurrentValue() const {
    return Read(*this, &VariableData::CurrentIntValue, &VariableData::CurrentFloatValue);
}
void VariableData::SetCurrentValue(float value) {
    Write(*this, &VariableData::CurrentIntValue, &VariableData::CurrentFloatValue, value);
}
float VariableData::AddValue() const {
    return Read(*this, &VariableData::AddIntValue, &VariableData::AddFloatValue);
}
void VariableData::SetAddValue(float value) {
    Write(*this, &VariableData::AddIntValue, &VariableData::AddFloatValue, value);
}
float VariableData::ReducedValue() const {
    return Read(*this, &VariableData::ReducedIntValue, &VariableData::ReducedFloatValue);
}
void VariableData::SetReducedValue(float value) {
    Write(*this, &VariableData::ReducedIntValue, &VariableData::ReducedFloatValue, value);
}

std::string VariableData::InvalidReason() const {
    // Judges Type alone, because it is the field that Read and Write throw on.
    if (Type == TrackingVariableType::Int || Type == TrackingVariableType::Float) return {};
    return "VariableData \"" + Key + "\": Type " + std::to_string(int32_t(Type)) +
           " is neither Int (0) nor Float (1)";
}

float VariableData::GetValue(TrackingType trackingType) const {
    switch (trackingType) {
    case TrackingType::Max: return MaxValue();
    case TrackingType::Current: return CurrentValue();
    case TrackingType::Added: return AddValue();
    case TrackingType::Reduced: return ReducedValue();
    }
    throw std::out_of_range("trackingType");
}

VariableData TrackingVariable::GetData() const {
    VariableData data;
    if (VariableTracker::TryGetData(Key, data)) return data;
    // Although this getter is const, binding creates the record, queues it and raises DataChange.
    // The second lookup then finds it in the cache. With tracking disabled both lookups fail and
    // leave the record zeroed, with an empty Key.
    VariableTracker::BindKey(Key);
    VariableTracker::TryGetData(Key, data);
    return data;
}

} // namespace game
