/*
 * Evaluates a piecewise linear curve over an unsorted list of keys. Evaluate and EndTime scan the
 * whole list, which is why AddKey can simply append.
 */
#include "game/camera/float_curve.h"

#include <algorithm>

namespace game {

MA_REGISTER(FloatCurve, engine::reflect::NoBase)
MA_REGISTER(FloatCurve::Key, engine::reflect::NoBase)

void FloatCurve::Reflect(engine::reflect::TypeBuilder<FloatCurve>& t) {
    t.Field("keys", &FloatCurve::keys);
}

void FloatCurve::Key::Reflect(engine::reflect::TypeBuilder<FloatCurve::Key>& t) {
    t.Field("time", &Key::time).Field("value", &Key::value);
}

float FloatCurve::Evaluate(float time) const {
    // Authored keys may come in any order; a curve has few, so the two around `time` are found
    // by one pass.
    const Key* before = nullptr;
    const Key* after = nullptr;
    for (const Key& key : keys) {
        // A key exactly at `time` counts as before and never as after, so the divisor below is
        // always positive. Of several keys sharing a time, the last listed serves as before and
        // the first listed as after.
        if (key.time <= time && (!before || key.time >= before->time)) before = &key;
        if (key.time > time && (!after || key.time < after->time)) after = &key;
    }
    if (!before) return after ? after->value : 0.f;
    if (!after) return before->value;
    // With keys (0.1, 2) and (0.8, 0), time 0.45 gives a = 0.35 / 0.7 = 0.5 and a result of 1.
    const float a = (time - before->time) / (after->time - before->time);
    return before->value + a * (after->value - before->value);
}

float FloatCurve::EndTime() const {
    float end = 0;
    for (const Key& key : keys) end = std::max(end, key.time);
    return end;
}

void FloatCurve::AddKey(float time, float value) { keys.push_back({time, value}); }

} // namespace game
