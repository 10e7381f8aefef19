/*
 * Starts and stops voices in the world's audio backend but keeps the time itself. StartClip notes
 * when the clip began and how long it lasts at its pitch, and IsPlaying and Time work from those
 * notes and the unscaled clock without asking the backend. Play copies the loop and pitch
 * settings, so RestartClip goes on with the values the clip was started with, even if the settings
 * have changed since.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace engine {

MA_REGISTER(AudioSource, Behaviour)
void AudioSource::Reflect(reflect::TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::_clip)
        .Field("volume", &AudioSource::_volume)
        .Field("loop", &AudioSource::_loop)
        .Field("mute", &AudioSource::_mute)
        .Field("playOnAwake", &AudioSource::_playOnAwake)
        .Field("pitch", &AudioSource::_pitch, reflect::Within(MIN_PITCH, MAX_PITCH))
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

AudioSystem& AudioSource::System() const {
    return gameObject().GetWorld().GetService<AudioSystem>();
}

double AudioSource::Now() const { return gameObject().GetWorld().GetTime().unscaledTime; }

// The id is requested when the first sound starts. Until then it is 0, and the setters and Stop
// leave the backend alone.
uint32_t AudioSource::Owner() {
    if (_owner == 0) _owner = System().NewOwnerId();
    return _owner;
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.f, 1.f);
    if (_owner) System().Backend().SetOwnerGain(_owner, Gain());
}

void AudioSource::SetPitch(float pitch) { _pitch = std::clamp(pitch, MIN_PITCH, MAX_PITCH); }

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (_owner) System().Backend().SetOwnerGain(_owner, Gain());
}

void AudioSource::Play() {
    if (!_clip.Get() || !IsActiveAndEnabled()) return;
    _clipLooping = _loop;
    _clipPitch = _pitch;
    StartClip(0);
}

void AudioSource::RestartClip() {
    AudioClip* clip = _clip.Get();
    if (!clip || !IsActiveAndEnabled() || !_clipPlaying) return;
    // Time gives 0 for a clip that has run out, although _clipPlaying stays true until Stop.
    const double at = Time();
    if (!_clipLooping && at <= 0) return; // it has ended
    StartClip(at < clip->Length() ? at : 0);
}

// The clip at the looping and pitch it was asked for, `offsetSeconds` into it.
void AudioSource::StartClip(double offsetSeconds) {
    AudioClip* clip = _clip.Get();
    AudioBackend& backend = System().Backend();
    // A restart stops the one-shots too; they share the source's voices.
    if (_owner) backend.StopOwner(_owner);
    _oneShotsEnd = 0;
    backend.Start(Owner(), *clip, Gain(), _clipPitch, _clipLooping, offsetSeconds);
    _clipPlaying = true;
    // Moves the start back by the time the skipped part would have taken: 3 seconds in at pitch 2
    // means it began 1.5 seconds ago, and Time gives 3 again.
    _clipStart = Now() - offsetSeconds / _clipPitch;
    _clipLength = clip->Length() / _clipPitch;
}

void AudioSource::Stop() {
    if (_owner) System().Backend().StopOwner(_owner);
    _clipPlaying = false;
    _oneShotsEnd = 0;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip || !IsActiveAndEnabled()) return;
    float gain = Gain() * std::max(volumeScale, 0.f);
    System().Backend().Start(Owner(), *clip, gain, _pitch, false, 0);
    // The latest end wins: after a one-shot that ends at 12, one that ends at 11.5 leaves 12.
    // One-shots use the current pitch, not the one the clip was started with.
    _oneShotsEnd = std::max(_oneShotsEnd, Now() + clip->Length() / _pitch);
}

bool AudioSource::IsPlaying() const {
    double now = Now();
    bool clip = _clipPlaying && (_clipLooping || now - _clipStart < _clipLength);
    return clip || now < _oneShotsEnd;
}

float AudioSource::Time() const {
    if (!_clipPlaying || _clipLength <= 0) return 0;
    double elapsed = Now() - _clipStart;
    // Wraps in playing time, then scales to clip time. A 4 second clip at pitch 2 lasts 2 seconds,
    // so 5 seconds after the start it is 1 second into a round, at position 2.
    if (_clipLooping) return float(std::fmod(elapsed, double(_clipLength)) * _clipPitch);
    return elapsed < _clipLength ? float(elapsed * _clipPitch) : 0.f;
}

void AudioSource::OnEnable() {
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

} // namespace engine
