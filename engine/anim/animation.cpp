/*
 * Plays one clip at a time: Advance moves the clock, writes the pose through the binding, sends
 * the events passed, then lets the queue take over if the clip ended. Play and CrossFadeQueued
 * lead to StartClip, which resets the clock and bumps a serial, by which Advance notices that an
 * event handler started a clip. While enabled, the component is registered with the world's
 * AnimationSystem.
 */
#include "engine/anim/animation.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace engine {

MA_REGISTER(Animation, Behaviour)
void Animation::Reflect(reflect::TypeBuilder<Animation>& t) {
    t.Field("clips", &Animation::_clips)
        .Field("clip", &Animation::_clip)
        .Field("playAutomatically", &Animation::_playAutomatically)
        .Method("Play", static_cast<bool (Animation::*)(std::string_view)>(&Animation::Play));
}

// The list comes before the default clip, so among clips of the same name the first listed wins.
AnimationClip* Animation::Find(std::string_view name) const {
    for (const auto& ref : _clips)
        if (AnimationClip* c = ref.Get(); c && c->Name() == name) return c;
    if (AnimationClip* c = _clip.Get(); c && c->Name() == name) return c;
    return nullptr;
}

void Animation::StartClip(AnimationClip* clip, float fade) {
    _current = clip;
    _currentRef.Reset(clip);
    _time = 0;
    _fromStart = true;
    // Counting starts, rather than comparing clips, also catches a restart of the same clip.
    ++_serial;
    if (!_binding.Intact(0, clip)) _binding.Bind(0, clip, transform());
    _fade = fade > 0 ? fade : 0;
    if (_fade > 0) _binding.HoldCurrentPose(0);
}

bool Animation::Play() {
    AnimationClip* clip = _clip.Get();
    if (!clip) return false;
    _queue.clear();
    StartClip(clip, 0);
    return true;
}

bool Animation::Play(std::string_view clipName) {
    // The name is resolved before anything changes, so a failed call leaves the running clip and
    // the queue as they were.
    AnimationClip* clip = Find(clipName);
    if (!clip) {
        Log::Warning("animation on {}: no clip named \"{}\"", gameObject().Name(), clipName);
        return false;
    }
    _queue.clear();
    StartClip(clip, 0);
    return true;
}

bool Animation::CrossFadeQueued(std::string_view clipName, float fadeLength) {
    AnimationClip* clip = Find(clipName);
    if (!clip) {
        Log::Warning("animation on {}: no clip named \"{}\" to queue", gameObject().Name(),
                     clipName);
        return false;
    }
    if (IsPlaying())
        _queue.push_back(Queued{Ref<AnimationClip>(clip), fadeLength});
    else
        StartClip(clip, fadeLength);
    return true;
}

void Animation::Stop() {
    _current = nullptr;
    _currentRef.Reset();
    _binding.Clear();
    _queue.clear();
}

bool Animation::IsPlaying(std::string_view clipName) const {
    return _current && _currentRef.Get() && _current->Name() == clipName;
}

// A looping clip ends a pass when the count of whole lengths played goes up: at length 0.5, moving
// from 0.48 to 0.52 takes the floor from 0 to 1. A zero length goes to the first test, which keeps
// it out of the division.
bool Animation::PassEnded(double from) const {
    const double length = _current->Length();
    if (!_current->Loop() || length <= 0) return _time >= length;
    return std::floor(_time / length) > std::floor(from / length);
}

void Animation::Advance(float deltaTime) {
    if (_current && !_currentRef.Get()) Stop(); // the clip was unloaded
    if (!_current) return;
    const AnimationClip& clip = *_current;
    const double from = _time;
    _time += deltaTime;
    const bool fromStart = _fromStart;
    _fromStart = false;

    const double length = clip.Length();
    const bool ended = PassEnded(from);
    // On the frame a pass ends, the clip is posed at its very end rather than wrapped, so a queued
    // fade starts from the last pose.
    double clipTime = std::min(_time, length);
    if (clip.Loop() && length > 0 && !ended) clipTime = std::fmod(_time, length);
    if (_fade > 0 && _time < _fade)
        _binding.ApplyBlended(0, float(clipTime), float(_time / _fade));
    else
        _binding.Apply(0, float(clipTime));

    const uint64_t serial = _serial;
    ForEachPassedEvent(clip, clip.Loop(), from,
                       ended && clip.Loop() ? std::floor(_time / length) * length : _time,
                       fromStart, [&](const AnimationEvent& e) {
                           SendAnimationEvent(gameObject(), e);
                           return _serial == serial;
                       });
    if (_serial != serial || !ended) return;

    while (!_queue.empty() && !_queue.front().clip.Get()) _queue.erase(_queue.begin());
    if (_queue.empty()) {
        if (!clip.Loop()) Stop(); // holds its last pose
        return;
    }
    // Copied out first, because erasing destroys the front entry. Time past the end is not carried
    // over: the next clip starts at 0.
    Queued next = _queue.front();
    _queue.erase(_queue.begin());
    StartClip(next.clip.Get(), next.fade);
}

void Animation::OnEnable() {
    gameObject().GetWorld().GetService<AnimationSystem>().Add(this);
    // Room to bind the largest clip, so that a first play mid-game (a tree's first sway as the
    // hero passes) allocates nothing.
    size_t curves = _clip.Get() ? _clip.Get()->Curves().size() : 0;
    for (const auto& ref : _clips)
        if (const AnimationClip* c = ref.Get()) curves = std::max(curves, c->Curves().size());
    _binding.Reserve(1, curves);
    // Disabling keeps the current clip, so enabling again carries on with it instead of restarting
    // the default.
    if (_playAutomatically && !_current) Play();
}

void Animation::OnDisable() {
    if (auto* system = gameObject().GetWorld().FindService<AnimationSystem>()) system->Remove(this);
}

} // namespace engine
