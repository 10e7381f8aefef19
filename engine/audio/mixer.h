// Mixer: sums playing voices into interleaved stereo float frames at the device rate.
// Voices resample their clip linearly (at a pitch: 2 plays an octave up and twice as fast), and
// every gain change (start, stop, volume, mute) ramps over a few milliseconds so that nothing
// clicks. A voice plays either decoded samples or a stream that it decodes a block at a time,
// wrapping from the last frame straight to the first when it loops. A fixed table of voices:
// mixing never allocates. Not thread-safe: the device backend calls it under its audio lock.
#pragma once
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_stream.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Mixer {
public:
    static constexpr int MAX_VOICES = 64;
    static constexpr float FADE_SECONDS = 0.005f;
    static constexpr int STREAM_BLOCK_FRAMES = 2048; // decoded per refill of a streaming voice

    // What a voice plays: the decoded samples of a short clip, or a stream of a long one.
    struct Input {
        std::shared_ptr<const AudioPcm> pcm;
        std::unique_ptr<AudioStream> stream;
    };
    // The input for a clip (decodes a short clip on first use, opens a stream for a long one);
    // call it outside the audio lock.
    static Input InputOf(const AudioClip& clip);

    explicit Mixer(int sampleRate);

    // Starts a voice belonging to `owner` (an audio source); false when every voice is busy
    // or there is nothing to play.
    bool Start(uint32_t owner, Input input, float gain, bool loop, double offsetSeconds = 0,
               float pitch = 1);
    bool Start(uint32_t owner, std::shared_ptr<const AudioPcm> pcm, float gain, bool loop,
               double offsetSeconds = 0, float pitch = 1) {
        return Start(owner, Input{std::move(pcm), nullptr}, gain, loop, offsetSeconds, pitch);
    }
    void StopOwner(uint32_t owner); // fades its voices out
    void SetOwnerGain(uint32_t owner, float gain);
    void SetMasterVolume(float volume);
    float MasterVolume() const { return _master; }

    // Writes `frames` stereo frames (2 * frames floats), replacing what was there.
    void Render(float* out, int frames);
    // Releases the clips and streams of voices that ended (call from the main thread).
    void Collect();
    int ActiveVoices() const;
    int SampleRate() const { return _rate; }

private:
    struct Voice {
        bool active = false;
        bool finished = false; // ended in Render; Collect frees it
        uint32_t owner = 0;
        std::shared_ptr<const AudioPcm> pcm;
        double position = 0; // in clip frames (a stream: the fraction between `a` and `b`)
        double step = 1;     // clip frames per output frame
        float gain = 0;      // current, ramps toward target
        float target = 0;
        bool loop = false;
        bool stopping = false; // ends when the ramp reaches 0
        // A streaming voice: the decoded block and the two frames it interpolates between.
        std::unique_ptr<AudioStream> stream;
        std::vector<float> block;
        int blockFrames = 0;
        int blockNext = 0;
        bool streamEnded = false; // `b` is the silence after the last frame
        float a[2] = {0, 0};
        float b[2] = {0, 0};
    };
    // Moves the gain one step toward its target; false once a stopping voice is silent.
    bool RampGain(Voice& v);
    void Mix(Voice& v, float* out, int frames);
    void MixStream(Voice& v, float* out, int frames);
    // The stream's next frame into `frame`; false once a non-looping stream has ended.
    static bool NextStreamFrame(Voice& v, float* frame);

    int _rate;
    float _rampStep; // gain change per output frame
    float _master = 1;
    float _masterGain = 1; // ramps toward _master
    Voice _voices[MAX_VOICES];
};

} // namespace engine
