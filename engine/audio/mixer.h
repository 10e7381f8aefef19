// Mixer: sums playing voices into interleaved stereo float frames at the device rate.
// Voices resample their clip linearly, and every gain change (start, stop, volume, mute) ramps
// over a few milliseconds so that nothing clicks. A fixed table of voices: mixing never
// allocates. Not thread-safe: the device backend calls it under its audio lock.
#pragma once
#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Mixer {
public:
    static constexpr int MAX_VOICES = 64;
    static constexpr float FADE_SECONDS = 0.005f;

    explicit Mixer(int sampleRate);

    // Starts a voice belonging to `owner` (an audio source); false when every voice is busy.
    bool Start(uint32_t owner, std::shared_ptr<const AudioPcm> pcm, float gain, bool loop,
               double offsetSeconds = 0);
    void StopOwner(uint32_t owner); // fades its voices out
    void SetOwnerGain(uint32_t owner, float gain);
    void SetMasterVolume(float volume);
    float MasterVolume() const { return _master; }

    // Writes `frames` stereo frames (2 * frames floats), replacing what was there.
    void Render(float* out, int frames);
    // Releases the clips of voices that ended (call from the main thread).
    void Collect();
    int ActiveVoices() const;
    int SampleRate() const { return _rate; }

private:
    struct Voice {
        bool active = false;
        bool finished = false; // ended in Render; Collect frees it
        uint32_t owner = 0;
        std::shared_ptr<const AudioPcm> pcm;
        double position = 0; // in clip frames
        double step = 1;     // clip frames per output frame
        float gain = 0;      // current, ramps toward target
        float target = 0;
        bool loop = false;
        bool stopping = false; // ends when the ramp reaches 0
    };
    void Mix(Voice& v, float* out, int frames);

    int _rate;
    float _rampStep; // gain change per output frame
    float _master = 1;
    float _masterGain = 1; // ramps toward _master
    Voice _voices[MAX_VOICES];
};

} // namespace engine
