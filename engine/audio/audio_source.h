// AudioSource: plays one clip (Play, Stop, looping or not) plus any number of overlapping
// one-shots (PlayOneShot), at a volume and a pitch, muted or not. Timing follows the unscaled
// clock, so a source reports playing for exactly its clip's length (divided by the pitch), with or
// without an audio device. With playOnAwake it starts its clip each time it is enabled; disabling
// it stops it. Content: {"$type": "AudioSource", "clip": "audio/music_loop.ogg", "volume": 0.4,
// "loop": true,
//           "mute": false, "playOnAwake": true, "pitch": 1}
#pragma once
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <cstdint>

namespace engine {

class AudioSystem;

class AudioSource : public Behaviour {
    MA_TYPE(AudioSource)
public:
    static constexpr float MIN_PITCH = 0.25f;
    static constexpr float MAX_PITCH = 4.f;

    AudioClip* Clip() const { return _clip.Get(); }
    void SetClip(AudioClip* clip) { _clip.Reset(clip); }
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; } // applies from the next Play
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    // Playback speed and pitch together (2: an octave up, half as long), 0.25 to 4; applies
    // from the next Play or PlayOneShot.
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // Restarts the clip from its start (nothing without a clip, or while disabled).
    void Play();
    // Starts the clip again where it is, from its current content (its file was reloaded); from
    // the start when the new content is shorter than that. Nothing when the clip is not playing.
    void RestartClip();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Plays `clip` once over whatever plays, at Volume() * volumeScale.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1);
    // The clip or a one-shot is still sounding (muted counts as playing).
    bool IsPlaying() const;
    // Seconds into the clip started by Play, in the clip's own time (0 when it is not playing).
    float Time() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void StartClip(double offsetSeconds);
    AudioSystem& System() const;
    double Now() const;
    float Gain() const { return _mute ? 0.f : _volume; }
    uint32_t Owner();

    Ref<AudioClip> _clip;
    float _volume = 1;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;
    float _pitch = 1;

    uint32_t _owner = 0; // id of this source's voices in the backend
    bool _clipPlaying = false;
    bool _clipLooping = false;
    double _clipStart = 0; // unscaled time
    float _clipLength = 0; // seconds of playing at its pitch
    float _clipPitch = 1;
    double _oneShotsEnd = 0; // when the last one-shot ends
};

} // namespace engine
