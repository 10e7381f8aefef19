// Small builders for animation tests: clips and controllers made in code, a behaviour that
// records the animation events it receives, and an animated object with one child.
#pragma once
#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::test {

// Clips call its methods by name. Those names are registered in animator_test.cpp, which has to be
// linked with the tests that use this probe.
class EventProbe : public Behaviour {
    MA_TYPE(EventProbe)
public:
    // One received event, with the frame on which it arrived.
    struct Call {
        int64_t frame;
        std::string arg;
    };
    std::vector<Call> calls;
    int pings = 0;
    // Optional; lets a test act from inside an event, for example by playing another state.
    std::function<void()> onEvent;
    void EventInvoked(std::string arg) {
        // Recorded before `onEvent` runs, so the call is kept whatever the handler does.
        calls.push_back({Time::FrameCount(), std::move(arg)});
        if (onEvent) onEvent();
    }
    // The handler without an argument, for events whose argument is empty.
    void Ping() { ++pings; }
};

// Keys stay in the order given; nothing is sorted here, so a test can also build a curve with
// unsorted keys.
inline AnimationCurve Curve(std::string path, CurveProperty property, std::vector<Keyframe> keys,
                            Interpolation interpolation = Interpolation::Linear) {
    AnimationCurve c;
    c.path = std::move(path);
    c.property = property;
    c.interpolation = interpolation;
    c.keys = std::move(keys);
    return c;
}

inline std::shared_ptr<AnimationClip> Clip(const char* name, float length,
                                           std::vector<AnimationEvent> events = {},
                                           std::vector<AnimationCurve> curves = {}) {
    auto clip = std::make_shared<AnimationClip>();
    // No file is read. The path gives the clip its name: "animations/open.json" is played as
    // "open".
    clip->SetPath(std::string("animations/") + name + ".json");
    clip->SetLength(length);
    for (auto& e : events) clip->AddEvent(std::move(e));
    for (auto& c : curves) clip->AddCurve(std::move(c));
    return clip;
}

// `clip` may be null, which makes a state without an animation.
inline AnimatorState State(const char* name, const std::shared_ptr<AnimationClip>& clip,
                           bool loop = false, float speed = 1) {
    AnimatorState s;
    s.name = name;
    // Only the raw pointer is passed on, so the tests keep their `shared_ptr` for as long as the
    // state is in use.
    s.clip.Reset(clip.get());
    s.loop = loop;
    s.speed = speed;
    return s;
}

// `from` may be "*" for any state. With the default `exitTime` of -1 the conditions alone decide,
// without waiting for the clip.
inline AnimatorTransition Transition(std::string from, std::string to,
                                     std::vector<AnimatorCondition> conditions,
                                     float exitTime = -1) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    t.exitTime = exitTime;
    return t;
}

// An object "Unit" with a child "Body/Arm", an animator and an event probe.
struct Animated {
    explicit Animated(World& world) {
        unit = world.CreateObject("Unit", nullptr, nullptr, true);
        GameObject* body = world.CreateObject("Body", &unit->transform());
        arm = &world.CreateObject("Arm", &body->transform())->transform();
        animator = unit->AddComponent<Animator>();
        probe = unit->AddComponent<EventProbe>();
        // Comes last, when the children and both components are in place.
        world.ActivateTree(unit);
    }
    // Plain pointers to what the world created, so the world must outlive this struct.
    GameObject* unit;
    Transform* arm;
    Animator* animator;
    EventProbe* probe;
};

} // namespace engine::test
