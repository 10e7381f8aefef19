/*
 * Puts a whole number on screen in three ways behind one UpdateValue call. Two of the views write
 * into a text they hold a reference to: one at once, the other through a task that walks a stored
 * current value towards a stored target. The third clones a template near a spawn point, hands the
 * clone its text and colour, and schedules its removal. An unset text, template or spawn point
 * makes the affected call do nothing visible.
 */
#include "game/ui/counters.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/task.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"

#include <algorithm>
#include <cstdlib>

namespace game {

MA_REGISTER_ABSTRACT(CounterViewBase, engine::Behaviour)
MA_REGISTER(DirectCounterView, game::CounterViewBase)
MA_REGISTER(DigitalCounter, game::CounterViewBase)
MA_REGISTER(FallingText, engine::Behaviour)
MA_REGISTER(Ranges, engine::reflect::NoBase)
MA_REGISTER(SpawnParameters, engine::reflect::NoBase)
MA_REGISTER(OptionalSettings, engine::reflect::NoBase)
MA_REGISTER(FallingCounter, game::CounterViewBase)

void CounterViewBase::Reflect(engine::reflect::TypeBuilder<CounterViewBase>& t) {
    t.Field("Prefix", &CounterViewBase::Prefix)
        .Field("Postfix", &CounterViewBase::Postfix)
        .Method("UpdateValue", &CounterViewBase::UpdateValue);
}

void DirectCounterView::Reflect(engine::reflect::TypeBuilder<DirectCounterView>& t) {
    t.Field("_target", &DirectCounterView::_target);
}

// The current and target values are left out: they are run-time state, and both start at 0.
void DigitalCounter::Reflect(engine::reflect::TypeBuilder<DigitalCounter>& t) {
    t.Field("_target", &DigitalCounter::_target)
        .Field("_format", &DigitalCounter::_format)
        .Field("_step", &DigitalCounter::_step)
        .Field("_trimZeros", &DigitalCounter::_trimZeros)
        .Method("UpdateValueInstantly", &DigitalCounter::UpdateValueInstantly);
}

void FallingText::Reflect(engine::reflect::TypeBuilder<FallingText>& t) {
    t.Field("_text", &FallingText::_text)
        .Field("_animator", &FallingText::_animator)
        .Field("_stateName", &FallingText::_stateName);
}

void Ranges::Reflect(engine::reflect::TypeBuilder<Ranges>& t) {
    t.Field("x", &Ranges::x).Field("y", &Ranges::y).Field("z", &Ranges::z);
}

void SpawnParameters::Reflect(engine::reflect::TypeBuilder<SpawnParameters>& t) {
    t.Field("FallingText", &SpawnParameters::FallingText)
        .Field("spawnPoint", &SpawnParameters::spawnPoint)
        .Field("ranges", &SpawnParameters::ranges);
}

void OptionalSettings::Reflect(engine::reflect::TypeBuilder<OptionalSettings>& t) {
    t.Field("color", &OptionalSettings::color);
}

void FallingCounter::Reflect(engine::reflect::TypeBuilder<FallingCounter>& t) {
    t.Field("_duration", &FallingCounter::_duration)
        .Field("_spawn", &FallingCounter::_spawn)
        .Field("_optional", &FallingCounter::_optional);
}

std::string CounterViewBase::PrepareValue(int32_t value) const {
    return Prefix + std::to_string(value) + Postfix;
}

void DirectCounterView::UpdateValue(int32_t value) {
    if (auto* text = _target.Get()) text->SetText(std::to_string(value));
}

// ---------------------------------------------------------------- DigitalCounter

void DigitalCounter::UpdateValue(int32_t value) {
    // Step reads the target from this member on every pass, so tasks already running turn to the
    // new value too.
    _targetValue = value;
    StartTask(Step());
}

void DigitalCounter::UpdateValueInstantly(int32_t value) {
    // With both values equal, a task still waiting for its next frame finds nothing left to do and
    // ends without writing over this text.
    _currentValue = _targetValue = value;
    SetValue(value);
}

// Shows each value it passes through: from 0 to 10 with a step of 4 the text reads 4, 8, 10. The
// last step is cut short, so the count never overshoots.
engine::Task DigitalCounter::Step() {
    // A step below 1 would never arrive.
    int32_t step = std::max(_step, 1);
    while (_currentValue != _targetValue) {
        // The sum is taken in 64 bits because it may pass the 32-bit limit before the clamp:
        // 2147483000 + 1000 does not fit, yet the minimum with the target does.
        if (_currentValue < _targetValue)
            _currentValue = int32_t(std::min<int64_t>(int64_t(_currentValue) + step, _targetValue));
        else
            _currentValue = int32_t(std::max<int64_t>(int64_t(_currentValue) - step, _targetValue));
        SetValue(_currentValue);
        co_await engine::NextFrame{};
    }
}

// The format's '0' placeholders give the least number of digits, padded with zeros ("000000":
// 42 shows as "000042"); trimming then drops the leading zeros (0 shows as no digits at all).
std::string DigitalCounter::Format(int32_t value) const {
    // Widening before abs matters for -2147483648, whose positive value does not fit in 32 bits.
    std::string digits = std::to_string(std::abs(int64_t(value)));
    // Only the number of '0' characters counts, wherever they stand; other characters in the
    // format are not shown.
    size_t width = size_t(std::count(_format.begin(), _format.end(), '0'));
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    if (_trimZeros) {
        size_t first = digits.find_first_not_of('0');
        digits = first == std::string::npos ? "" : digits.substr(first);
    }
    // The sign is added after padding and outside the width: with six placeholders -42 becomes
    // "-000042", or "-42" when trimmed.
    return (value < 0 ? "-" : "") + digits;
}

// Changes the text alone, not the current value, so a running Step replaces it on its next pass.
void DigitalCounter::SetValue(int32_t value) {
    if (auto* text = _target.Get()) text->SetText(Prefix + Format(value) + Postfix);
}

// ---------------------------------------------------------------- FallingCounter

void FallingText::Show(const std::string& text, engine::Color color) {
    if (auto* t = _text.Get()) {
        t->SetText(text);
        t->SetColor(color);
    }
    if (auto* animator = _animator.Get()) animator->Play(_stateName, 0, 0.f);
}

void FallingCounter::UpdateValue(int32_t value) {
    SpawnFallingText(PrepareValue(value), _optional.color);
}

void FallingCounter::SpawnFallingText(const std::string& text, engine::Color color) {
    engine::Transform* point = _spawn.spawnPoint.Get();
    engine::Template* templ = _spawn.FallingText.Get();
    if (!templ || !point) return;
    const Ranges& r = _spawn.ranges;
    // In each range x is the low end and y the high end; the axes are drawn independently.
    engine::Vec3 offset(engine::Random::Range(r.x.x, r.x.y), engine::Random::Range(r.y.x, r.y.y),
                        engine::Random::Range(r.z.x, r.z.y));
    engine::GameObject* object = engine::Instantiate(templ, point->Position() + offset,
                                                     engine::Quat(1, 0, 0, 0), point->Parent());
    if (!object) return;
    if (auto* falling = object->GetComponent<FallingText>()) falling->Show(text, color);
    // The lifetime runs apart from the fade animation, so a fade longer than _duration is cut off.
    // A clone without a FallingText is removed as well.
    engine::Destroy(object, _duration);
}

} // namespace game
