/*
 * Turns keyframe curves into values at a given time and keeps a clip's data in the order that
 * playback relies on. Changes only mark the clip as unprepared; the next read runs Prepare, which
 * sorts keys and events, caches tangents and works out the length. Evaluate and Sample share the
 * same interpolation and differ in how they find the segment and get the tangents: Evaluate works
 * from the bare keys, Sample from the cache and the caller's cursor.
 */
#include "engine/anim/animation_clip.h"

#include "engine/core/log.h"

#include <algorithm>

namespace engine {

MA_REGISTER(Keyframe, reflect::NoBase)
void Keyframe::Reflect(reflect::TypeBuilder<Keyframe>& t) {
    t.Field("time", &Keyframe::time).Field("value", &Keyframe::value);
}

MA_ENUM(CurveProperty, {"Position", CurveProperty::Position}, {"Rotation", CurveProperty::Rotation},
        {"Scale", CurveProperty::Scale})
MA_ENUM(Interpolation, {"Linear", Interpolation::Linear}, {"Smooth", Interpolation::Smooth})

MA_REGISTER(AnimationCurve, reflect::NoBase)
void AnimationCurve::Reflect(reflect::TypeBuilder<AnimationCurve>& t) {
    t.Field("path", &AnimationCurve::path)
        .Field("property", &AnimationCurve::property)
        .Field("interpolation", &AnimationCurve::interpolation)
        .Field("keys", &AnimationCurve::keys);
}

MA_REGISTER(AnimationEvent, reflect::NoBase)
void AnimationEvent::Reflect(reflect::TypeBuilder<AnimationEvent>& t) {
    t.Field("time", &AnimationEvent::time)
        .Field("method", &AnimationEvent::method)
        .Field("arg", &AnimationEvent::arg);
}

MA_REGISTER(AnimationClip, Asset)
void AnimationClip::Reflect(reflect::TypeBuilder<AnimationClip>& t) {
    // Just the stored data is listed; tangents and the prepared length are derived from it and
    // rebuilt by Prepare.
    t.Field("length", &AnimationClip::_length)
        .Field("loop", &AnimationClip::_loop)
        .Field("curves", &AnimationClip::_curves)
        .Field("events", &AnimationClip::_events);
}

namespace {

// Cubic Hermite between two keys with the given tangents (value per second).
Vec3 Hermite(const Keyframe& a, const Keyframe& b, const Vec3& ta, const Vec3& tb, float t) {
    // Tangents are per second while t runs from 0 to 1, so they are scaled by the span: over 0.5
    // s, a tangent of 4 counts as 2.
    float span = b.time - a.time;
    float t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * span * ta +
           (-2 * t3 + 3 * t2) * b.value + (t3 - t2) * span * tb;
}

// Catmull-Rom tangent at key i over uneven spacing; flat at the ends so a pose settles.
Vec3 Tangent(const std::vector<Keyframe>& keys, size_t i) {
    // With keys at 0, 1 and 3 s holding 0, 2 and 6, the middle tangent is (6 - 0) / 3 = 2.
    // Neighbours at the same time give a flat tangent instead of a division by zero.
    if (i == 0 || i + 1 >= keys.size()) return Vec3(0);
    float span = keys[i + 1].time - keys[i - 1].time;
    return span > 0 ? (keys[i + 1].value - keys[i - 1].value) / span : Vec3(0);
}

// The value at `time` of keys sorted by time: `segment()` gives the i with
// keys[i].time <= time < keys[i + 1].time, `tangent(i)` key i's tangent. Safe for any time: NaN
// reads as the first key.
template <class Segment, class TangentAt>
Vec3 EvaluateKeys(const std::vector<Keyframe>& keys, Interpolation interpolation, float time,
                  Segment&& segment, TangentAt&& tangent) {
    if (keys.empty()) return Vec3(0);
    // Written as a negation so that NaN, which fails every ordered comparison, returns here and
    // never reaches the segment search.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time || keys.size() == 1) return keys.back().value;
    size_t i = segment();
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    float span = b.time - a.time;
    float t = span > 0 ? (time - a.time) / span : 1.f;
    if (interpolation == Interpolation::Linear) return a.value + (b.value - a.value) * t;
    return Hermite(a, b, tangent(i), tangent(i + 1), t);
}

// The segment by binary search, always inside the array, even for keys not (yet) sorted.
size_t FindSegment(const std::vector<Keyframe>& keys, float time) {
    // Finds the first key later than the time and steps back one: for keys at 0, 0.25 and 0.5,
    // time 0.3 gives 2, then segment 1. The clamp needs at least two keys, which the early returns
    // in EvaluateKeys ensure.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    return std::clamp<size_t>(size_t(next - keys.begin()), 1, keys.size() - 1) - 1;
}

} // namespace

Vec3 AnimationCurve::Evaluate(float time) const {
    return EvaluateKeys(
        keys, interpolation, time, [&] { return FindSegment(keys, time); },
        [&](size_t i) { return Tangent(keys, i); });
}

Vec3 AnimationClip::Sample(size_t curve, float time, uint32_t& cursor) const {
    // Must come first: it may reorder the keys and reallocate the tangents that are pointed into
    // below.
    Prepare();
    const AnimationCurve& c = _curves[curve];
    // Tangents lie in one flat array: after a curve of three keys, the next curve starts at 3 and
    // its key 1 is at 4.
    const Vec3* tangents = _tangents.data() + _firstTangent[curve];
    auto segment = [&] {
        // Called with front < time < back: the walk forward stops before the last key.
        size_t i = std::min<size_t>(cursor, c.keys.size() - 2);
        if (c.keys[i].time > time)
            i = FindSegment(c.keys, time); // went back: a loop's new pass, a state replayed
        else
            while (!(time < c.keys[i + 1].time)) ++i;
        cursor = uint32_t(i);
        return i;
    };
    return EvaluateKeys(c.keys, c.interpolation, time, segment,
                        [&](size_t i) { return tangents[i]; });
}

void AnimationClip::Prepare() const {
    if (_prepared) return;
    _prepared = true;
    _problem.clear();
    auto fail = [&](std::string message) {
        Log::Error("animation clip {}: {}", Path(), message);
        // Each problem is logged, but the first is the one kept for OnLoaded to report.
        if (_problem.empty()) _problem = std::move(message);
    };
    float last = 0;
    for (size_t c = 0; c < _curves.size(); ++c) {
        auto& keys = _curves[c].keys;
        if (keys.empty())
            fail(fmt::format("/curves/{}/keys: empty (path \"{}\")", c, _curves[c].path));
        // A stable sort keeps keys of equal time in their listed order, which decides the
        // direction of a jump: the curve runs up to the first and continues from the last.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        if (!keys.empty()) last = std::max(last, keys.back().time);
    }
    _tangents.clear();
    _firstTangent.clear();
    // Runs after the sort, since a tangent depends on a key's neighbours in time.
    for (const AnimationCurve& curve : _curves) {
        _firstTangent.push_back(_tangents.size());
        for (size_t i = 0; i < curve.keys.size(); ++i) _tangents.push_back(Tangent(curve.keys, i));
    }
    std::stable_sort(
        _events.begin(), _events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    for (size_t e = 0; e < _events.size(); ++e) {
        // Raising negative times to 0 after sorting keeps the order: -0.2 and 0.1 become 0 and
        // 0.1.
        _events[e].time = std::max(_events[e].time, 0.f);
        if (_events[e].method.empty()) fail(fmt::format("/events/{}/method: empty", e));
        last = std::max(last, _events[e].time);
    }
    // A stored length of 0.5 with a last key at 0.75 gives 0.75. The stored value itself is left
    // alone, so later changes start from it again.
    _preparedLength = std::max(_length, last);
}

float AnimationClip::Length() const {
    Prepare();
    return _preparedLength;
}

const std::vector<AnimationCurve>& AnimationClip::Curves() const {
    Prepare();
    return _curves;
}

const std::vector<AnimationEvent>& AnimationClip::Events() const {
    Prepare();
    return _events;
}

// Here a problem becomes a failed load; for a clip built in code, Prepare just logs it.
bool AnimationClip::OnLoaded(std::string& error) {
    Prepare();
    error = _problem;
    return error.empty();
}

void AnimationClip::SetLength(float seconds) {
    _length = std::max(seconds, 0.f);
    _prepared = false;
}

void AnimationClip::AddCurve(AnimationCurve curve) {
    // Growing the vector can move its elements, so references into an earlier Curves() result must
    // not be kept across this call.
    _curves.push_back(std::move(curve));
    _prepared = false;
}

void AnimationClip::AddEvent(AnimationEvent event) {
    _events.push_back(std::move(event));
    _prepared = false;
}

} // namespace engine
