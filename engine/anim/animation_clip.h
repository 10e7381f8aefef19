// AnimationClip: keyframe curves over a length of time, each moving one property (local
// position, local rotation as Euler degrees, local scale) of a transform named by its path
// below the animated object, plus events that call a method of the behaviours on the animated
// object by name with a text argument.
//
// File format (JSON, content/animations/*.json; sample: content/animations/sample_attack.json):
//   {"$type": "AnimationClip",
//    "length": 0.5,                  seconds; 0 or absent: the time of the last key or event
//    "loop": false,                  for the clip-list player (controller states have their own)
//    "curves": [{"path": "Body/Arm", ""  (or absent) is the animated object itself
//                "property": "Rotation",             "Position" | "Rotation" | "Scale" (local)
//                "interpolation": "Smooth",          "Linear" (default) | "Smooth"
//                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [-80, 0, 0]}]}],
//    "events": [{"time": 0.25, "method": "EventInvoked", "arg": "Attack"}]}
// Keys and events may be listed in any order. Smooth curves pass through every key with
// Catmull-Rom tangents (flat at the ends); before the first key and after the last the curve
// holds that key's value.
#pragma once
#include "engine/assets/asset.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Keyframe {
    MA_TYPE(Keyframe)
    float time = 0;
    Vec3 value{0};
};

enum class CurveProperty { Position, Rotation, Scale };
enum class Interpolation { Linear, Smooth };

struct AnimationCurve {
    MA_TYPE(AnimationCurve)
    std::string path;
    CurveProperty property = CurveProperty::Position;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys; // sorted by time once the clip is prepared

    Vec3 Evaluate(float time) const;
};

struct AnimationEvent {
    MA_TYPE(AnimationEvent)
    float time = 0;
    std::string method;
    std::string arg;
};

class AnimationClip : public Asset {
    MA_TYPE(AnimationClip)
public:
    AnimationClip() = default;

    // Seconds; never below the last key or event.
    float Length() const;
    bool Loop() const { return _loop; }
    const std::vector<AnimationCurve>& Curves() const;
    const std::vector<AnimationEvent>& Events() const; // sorted by time
    // Curves()[curve].Evaluate(time), with the tangents worked out when the clip was prepared.
    // `cursor` is the caller's segment from its last call (any value is safe): a clip played
    // forward finds its segment there or a few keys on, without a search from the start.
    Vec3 Sample(size_t curve, float time, uint32_t& cursor) const;

    // Building a clip in code (tests, generated content).
    void SetLength(float seconds);
    void SetLoop(bool loop) { _loop = loop; }
    void AddCurve(AnimationCurve curve);
    void AddEvent(AnimationEvent event);

    // A loaded file with a curve without keys or an event without a method fails to load.
    bool OnLoaded(std::string& error) override;

private:
    // Sorts keys and events and checks the data once, on first use after a change.
    void Prepare() const;

    float _length = 0;
    bool _loop = false;
    mutable std::vector<AnimationCurve> _curves;
    mutable std::vector<AnimationEvent> _events;
    mutable std::vector<Vec3> _tangents;       // every curve's keys' tangents, curve after curve
    mutable std::vector<size_t> _firstTangent; // per curve, its first key's place in _tangents
    mutable float _preparedLength = 0;
    mutable bool _prepared = false;
    mutable std::string _problem; // the first one found
};

} // namespace engine
