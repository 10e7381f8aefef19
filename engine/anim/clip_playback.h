// What the animator and the clip-list player share: binding a clip's curves to transforms,
// writing a sampled pose (optionally blended from a held pose), and walking the time a frame
// covers so that every event between the last frame and this one fires exactly once per pass.
#pragma once
#include "engine/anim/animation_clip.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {

class GameObject;
class Transform;

class ClipBinding {
public:
    // Finds each curve's transform below `root`; missing ones are skipped when applying.
    void Bind(const AnimationClip* clip, Transform& root);
    void Clear();
    const AnimationClip* Clip() const { return _clip; }
    // Bound to `clip` with every curve's transform found and still there: binding again would
    // find the same ones.
    bool Intact(const AnimationClip* clip) const;

    // Writes the clip's pose at `time` (seconds into the clip).
    void Apply(float time);
    // Records the bound properties' current values, the pose a cross-fade starts from.
    void HoldCurrentPose();
    // Writes held pose * (1 - weight) + clip pose * weight.
    void ApplyBlended(float time, float weight);

private:
    struct Target {
        Ref<Transform> transform;
        uint32_t cursor = 0; // the curve's segment last sampled
        Vec3 held{0};
    };
    const AnimationClip* _clip = nullptr;
    std::vector<Target> _targets; // one per curve
};

// The clip time a frame moved over: from `from` to `to` seconds since the state began (times
// beyond the length are later passes of a looping clip). Calls `fire(event)` for every event
// passed, in time order; an event at the very start fires when `fromStart` (the first step
// of a play) or when a new loop pass begins. Stops early when `fire` returns false (the
// receiver changed what plays).
template <class Fire>
void ForEachPassedEvent(const AnimationClip& clip, bool loop, double from, double to,
                        bool fromStart, Fire&& fire);

// Calls `method` with `arg` on every behaviour of `receiver` whose type has it (a method with
// no argument is called without one). False when no behaviour had the method.
bool SendAnimationEvent(GameObject& receiver, const AnimationEvent& event);

} // namespace engine

#include "engine/anim/clip_playback.inl"
