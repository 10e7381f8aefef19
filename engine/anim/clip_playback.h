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

// Clips' curves bound to the transforms they move, a slot per clip (the clip-list player uses
// one, an animator one per state), all in one array.
class ClipBinding {
public:
    // Room for `curves` curves over `slots` slots: binding them then allocates no more.
    void Reserve(size_t slots, size_t curves);
    // Finds the transform of each of `clip`'s curves below `root`, into `slot`; missing ones are
    // skipped when applying.
    void Bind(size_t slot, const AnimationClip* clip, Transform& root);
    void Clear();
    // `slot` holds `clip` with every curve's transform found and still there: binding again
    // would find the same ones.
    bool Intact(size_t slot, const AnimationClip* clip) const;

    // Writes the slot's clip's pose at `time` (seconds into the clip).
    void Apply(size_t slot, float time);
    // Records the bound properties' current values, the pose a cross-fade starts from.
    void HoldCurrentPose(size_t slot);
    // Writes held pose * (1 - weight) + clip pose * weight.
    void ApplyBlended(size_t slot, float time, float weight);

private:
    struct Target {
        Ref<Transform> transform;
        uint32_t cursor = 0; // the curve's segment last sampled
        Vec3 held{0};
    };
    struct Slot {
        const AnimationClip* clip = nullptr;
        size_t first = 0; // its curves' targets: _targets[first, first + count)
        size_t count = 0;
    };
    void Resize(size_t slot, size_t count);

    std::vector<Slot> _slots;
    std::vector<Target> _targets;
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
