/*
 * Mixes a fixed table of voices into one stereo block: Render zeroes the buffer, adds each live
 * voice at its own ramped gain, then applies the master gain and clips to -1..1. Start fills a
 * free slot; stop and volume calls set only targets, which the ramps in Render approach frame by
 * frame. An ended voice is marked finished there but keeps its slot until Collect frees it, so
 * without regular Collect calls Start runs out of slots.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

Mixer::Input Mixer::InputOf(const AudioClip& clip) {
    if (clip.Streamed()) return Input{nullptr, clip.OpenStream()};
    return Input{clip.Pcm(), nullptr};
}

// At 48000 Hz a full fade covers 0.005 * 48000 = 240 frames, so the step is 1/240. A rate below 1
// becomes 1, which keeps this division and the one in Start from dividing by zero.
Mixer::Mixer(int sampleRate)
    : _rate(std::max(sampleRate, 1)), _rampStep(1.f / (FADE_SECONDS * float(_rate))) {}

bool Mixer::Start(uint32_t owner, Input input, float gain, bool loop, double offsetSeconds,
                  float pitch) {
    const bool streamed = input.stream != nullptr;
    const int rate = streamed ? input.stream->SampleRate() : input.pcm ? input.pcm->sampleRate : 0;
    const size_t frames = streamed ? input.stream->Frames() : input.pcm ? input.pcm->Frames() : 0;
    if (frames == 0 || rate <= 0) return false;
    for (Voice& v : _voices) {
        if (v.active) continue;
        v = Voice{};
        v.active = true;
        v.owner = owner;
        // A 44100 Hz clip on a 48000 Hz device at pitch 2 steps 0.91875 * 2 = 1.8375. The lower
        // clamp keeps the step above 0, so a voice cannot stand still or run backwards.
        v.step = double(rate) / _rate * std::clamp(double(pitch), 0.01, 100.0);
        v.target = std::max(gain, 0.f); // fades in from 0
        v.loop = loop;
        const double offsetFrames = std::max(offsetSeconds, 0.0) * rate;
        if (!streamed) {
            v.pcm = std::move(input.pcm);
            v.position = offsetFrames;
            return true;
        }
        v.stream = std::move(input.stream);
        v.block.resize(size_t(STREAM_BLOCK_FRAMES) * size_t(v.stream->Channels()));
        if (offsetFrames > 0) v.stream->Seek(size_t(offsetFrames));
        // MixStream expects both interpolation frames to be loaded. A one-frame stream that does
        // not loop leaves b at the zeros from Voice{}, so that frame blends into silence.
        if (!NextStreamFrame(v, v.a)) v.streamEnded = true;
        if (!NextStreamFrame(v, v.b)) v.streamEnded = true;
        return true;
    }
    return false;
}

void Mixer::StopOwner(uint32_t owner) {
    for (Voice& v : _voices)
        if (v.active && !v.finished && v.owner == owner) v.stopping = true;
}

void Mixer::SetOwnerGain(uint32_t owner, float gain) {
    for (Voice& v : _voices)
        if (v.active && v.owner == owner) v.target = std::max(gain, 0.f);
}

void Mixer::SetMasterVolume(float volume) { _master = std::clamp(volume, 0.f, 1.f); }

void Mixer::Render(float* out, int frames) {
    std::fill(out, out + size_t(frames) * 2, 0.f);
    for (Voice& v : _voices) {
        if (!v.active || v.finished) continue;
        if (v.stream)
            MixStream(v, out, frames);
        else
            Mix(v, out, frames);
    }
    for (int i = 0; i < frames; ++i) {
        _masterGain += std::clamp(_master - _masterGain, -_rampStep, _rampStep);
        float* frame = out + 2 * size_t(i);
        frame[0] = std::clamp(frame[0] * _masterGain, -1.f, 1.f);
        frame[1] = std::clamp(frame[1] * _masterGain, -1.f, 1.f);
    }
}

bool Mixer::RampGain(Voice& v) {
    float target = v.stopping ? 0.f : v.target;
    v.gain += std::clamp(target - v.gain, -_rampStep, _rampStep);
    // Only a stopping voice ends at gain 0; one muted through SetOwnerGain plays on unheard and
    // comes back at the right place.
    return !(v.stopping && v.gain <= 0);
}

void Mixer::Mix(Voice& v, float* out, int frames) {
    const AudioPcm& pcm = *v.pcm;
    const size_t length = pcm.Frames();
    const int ch = pcm.channels;
    auto sample = [&](size_t frame, int c) { return pcm.samples[frame * size_t(ch) + size_t(c)]; };
    for (int i = 0; i < frames; ++i) {
        if (v.position >= double(length)) {
            if (!v.loop) {
                v.finished = true;
                return;
            }
            // fmod keeps the fraction and takes off several lengths at once: 250.5 in a 100-frame
            // clip goes on at 50.5.
            v.position = std::fmod(v.position, double(length));
        }
        if (!RampGain(v)) {
            v.finished = true;
            return;
        }
        size_t a = size_t(v.position);
        // After its last frame a looping clip blends toward frame 0, so the wrap leaves no gap;
        // otherwise the last frame is blended with itself.
        size_t b = a + 1 < length ? a + 1 : (v.loop ? 0 : a);
        float t = float(v.position - double(a));
        float left = sample(a, 0) + (sample(b, 0) - sample(a, 0)) * t;
        float right = left;
        if (ch >= 2) right = sample(a, 1) + (sample(b, 1) - sample(a, 1)) * t;
        float* frame = out + 2 * size_t(i);
        frame[0] += left * v.gain;
        frame[1] += right * v.gain;
        v.position += v.step;
    }
}

bool Mixer::NextStreamFrame(Voice& v, float* frame) {
    if (v.blockNext >= v.blockFrames) {
        v.blockFrames = v.stream->Read(v.block.data(), STREAM_BLOCK_FRAMES, v.loop);
        v.blockNext = 0;
        if (v.blockFrames == 0) return false;
    }
    const int ch = v.stream->Channels();
    const float* f = &v.block[size_t(v.blockNext++) * size_t(ch)];
    frame[0] = f[0];
    frame[1] = ch >= 2 ? f[1] : f[0];
    return true;
}

void Mixer::MixStream(Voice& v, float* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (!RampGain(v)) {
            v.finished = true;
            return;
        }
        float t = float(v.position);
        out[2 * i] += (v.a[0] + (v.b[0] - v.a[0]) * t) * v.gain;
        out[2 * i + 1] += (v.a[1] + (v.b[1] - v.a[1]) * t) * v.gain;
        v.position += v.step;
        // A step above 1 takes several frames here: 0.75 + 2.5 = 3.25 advances three times and
        // leaves 0.25.
        while (v.position >= 1) {
            v.position -= 1;
            // Tested before the shift, because b is then already the silence and the last real
            // frame has had its blend down to 0.
            if (v.streamEnded) {
                v.finished = true;
                return;
            }
            v.a[0] = v.b[0];
            v.a[1] = v.b[1];
            if (!NextStreamFrame(v, v.b)) {
                v.streamEnded = true;
                v.b[0] = v.b[1] = 0;
            }
        }
    }
}

void Mixer::Collect() {
    for (Voice& v : _voices) {
        if (v.active && v.finished) {
            v.pcm.reset();
            v.stream.reset();
            v.block = {};
            v.active = false;
        }
    }
}

int Mixer::ActiveVoices() const {
    int n = 0;
    for (const Voice& v : _voices) n += v.active && !v.finished;
    return n;
}

} // namespace engine
