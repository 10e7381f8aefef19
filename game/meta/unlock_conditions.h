// Conditions that must all match before a shop item can be unlocked, and the saved counter
// condition, a separate kind with its own interface that content may use to count events.
#pragma once
#include "game/meta/variable_data.h"

#include "engine/reflect/reflect.h"

#include <cstdint>
#include <string>

namespace game {

class IUnlockCondition {
public:
    virtual ~IUnlockCondition() = default;
    virtual bool IsMatch() const = 0;
};

// Matches once the tracked variable's figure of TrackingType has reached Target.
class CheckTrackingVariable final : public IUnlockCondition {
    MA_TYPE(CheckTrackingVariable)
    bool IsMatch() const override { return Variable.GetData().GetValue(TrackingType) >= Target; }

    TrackingVariable Variable;
    game::TrackingType TrackingType = game::TrackingType::Max;
    float Target = 0;
};

namespace counters {

class IUnlockCondition {
public:
    virtual ~IUnlockCondition() = default;
    virtual bool IsMet() const = 0;
    virtual void Process() = 0;
    virtual void Clear() = 0;
};

// A number saved under an authored key as decimal text.
class SavedCounterCondition final : public IUnlockCondition {
    MA_TYPE(SavedCounterCondition)
    // Met once the counter reaches RequiredCount, the same rule as a game-progression price
    // (which needs at least its count of wins), so that one number means one thing in content.
    bool IsMet() const override { return Counter() >= RequiredCount; }
    void Process() override { SetCounter(Counter() + 1); }
    void Clear() override { SetCounter(0); }

    double Counter() const;
    void SetCounter(double value);

    int32_t RequiredCount = 5;

private:
    std::string _prefsKey;
};

} // namespace counters
} // namespace game
