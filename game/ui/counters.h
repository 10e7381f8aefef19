// Counters: views of a whole number. DirectCounterView shows it at once; DigitalCounter steps
// towards it one step per frame in a fixed format; FallingCounter spawns a floating text that
// fades away.
#pragma once
#include "engine/anim/animator.h"
#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/text.h"

#include <cstdint>
#include <string>

namespace game {

class CounterViewBase : public engine::Behaviour {
    MA_TYPE(CounterViewBase)

    virtual void UpdateValue(int32_t value) = 0;
    // Prefix + the value in decimal + Postfix.
    std::string PrepareValue(int32_t value) const;

    std::string Prefix;
    std::string Postfix;
};

class DirectCounterView final : public CounterViewBase {
    MA_TYPE(DirectCounterView)
    // The plain number, without prefix or postfix.
    void UpdateValue(int32_t value) override;

private:
    engine::Ref<engine::ui::Text> _target;
};

class DigitalCounter final : public CounterViewBase {
    MA_TYPE(DigitalCounter)

    // Starts a stepping task towards the value. Earlier tasks keep running, so calls in a row
    // move the count several steps a frame.
    void UpdateValue(int32_t value) override;
    void UpdateValueInstantly(int32_t value);
    // Prefix + the value padded to the '0's of _format (trimmed of leading zeros with
    // _trimZeros) + Postfix.
    void SetValue(int32_t value);
    int32_t CurrentValue() const { return _currentValue; }

private:
    engine::Task Step();
    std::string Format(int32_t value) const;

    engine::Ref<engine::ui::Text> _target;
    std::string _format = "000000";
    int32_t _step = 1;
    bool _trimZeros = false;
    int32_t _currentValue = 0;
    int32_t _targetValue = 0;
};

// On the floating-text template: its text, and the animator state that fades it out.
class FallingText final : public engine::Behaviour {
    MA_TYPE(FallingText)

    void Show(const std::string& text, engine::Color color);

private:
    engine::Ref<engine::ui::Text> _text;
    engine::Ref<engine::Animator> _animator;
    std::string _stateName = "text_fade";
};

struct Ranges {
    MA_TYPE(Ranges)
    engine::Vec2 x{-1.5f, 1.5f};
    engine::Vec2 y{0.f, 0.5f};
    engine::Vec2 z{-1.5f, 1.5f};
};

struct SpawnParameters {
    MA_TYPE(SpawnParameters)
    engine::Ref<engine::Template> FallingText; // its root carries a FallingText
    engine::Ref<engine::Transform> spawnPoint;
    Ranges ranges;
};

struct OptionalSettings {
    MA_TYPE(OptionalSettings)
    engine::Color color{1, 1, 1, 1};
};

class FallingCounter final : public CounterViewBase {
    MA_TYPE(FallingCounter)

    void UpdateValue(int32_t value) override;
    // A floating text at a random offset from the spawn point, removed after _duration.
    void SpawnFallingText(const std::string& text, engine::Color color);

private:
    float _duration = 0.7f;
    SpawnParameters _spawn;
    OptionalSettings _optional;
};

} // namespace game
