// Animation: a simple clip-list player. It plays one of its clips by name (the clip's own loop
// flag decides whether it repeats) and queues cross-fades that start when the clip now playing
// ends; a looping clip counts as ending at the end of its current pass once something is
// queued. A cross-fade blends from the pose held at its start to the new clip over the fade.
// Clip events fire as on the Animator.
#pragma once
#include "engine/anim/animation_system.h"
#include "engine/anim/clip_playback.h"
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <string_view>
#include <vector>

namespace engine {

class Animation : public Behaviour, public AnimationPlayer {
    MA_TYPE(Animation)
public:
    const std::vector<Ref<AnimationClip>>& Clips() const { return _clips; }
    void AddClip(AnimationClip* clip) { _clips.emplace_back(clip); }
    AnimationClip* DefaultClip() const { return _clip.Get(); }
    void SetDefaultClip(AnimationClip* clip) { _clip.Reset(clip); }
    void SetPlayAutomatically(bool play) { _playAutomatically = play; }

    // Plays from the start, dropping the queue; false (with a warning) for an unknown name.
    bool Play();
    bool Play(std::string_view clipName);
    // Starts `clipName` with a cross-fade of `fadeLength` seconds once the current clip ends
    // (at once when nothing plays).
    bool CrossFadeQueued(std::string_view clipName, float fadeLength = 0.3f);
    void Stop();
    bool IsPlaying() const { return _current != nullptr; }
    bool IsPlaying(std::string_view clipName) const;

    void Advance(float deltaTime) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Queued {
        Ref<AnimationClip> clip;
        float fade;
    };
    AnimationClip* Find(std::string_view name) const;
    void StartClip(AnimationClip* clip, float fade);
    bool PassEnded(double from) const;

    std::vector<Ref<AnimationClip>> _clips;
    Ref<AnimationClip> _clip;
    bool _playAutomatically = true;

    const AnimationClip* _current = nullptr; // kept alive by _currentRef
    Ref<AnimationClip> _currentRef;
    ClipBinding _binding;
    double _time = 0;
    bool _fromStart = true;
    float _fade = 0; // seconds of the running cross-fade, 0 for none
    std::vector<Queued> _queue;
    uint64_t _serial = 0;
};

} // namespace engine
