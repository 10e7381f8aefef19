#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

Mixer::Mixer(int sampleRate)
    : _rate(std::max(sampleRate, 1)), _rampStep(1.f / (FADE_SECONDS * float(_rate))) {}

bool Mixer::Start(uint32_t owner, std::shared_ptr<const AudioPcm> pcm, float gain, bool loop,
                  double offsetSeconds) {
    if (!pcm || pcm->Frames() == 0 || pcm->sampleRate <= 0) return false;
    for (Voice& v : _voices) {
        if (v.active) continue;
        v.active = true;
        v.finished = false;
        v.owner = owner;
        v.step = double(pcm->sampleRate) / _rate;
        v.position = std::max(offsetSeconds, 0.0) * pcm->sampleRate;
        v.pcm = std::move(pcm);
        v.gain = 0; // fades in
        v.target = std::max(gain, 0.f);
        v.loop = loop;
        v.stopping = false;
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
    for (Voice& v : _voices)
        if (v.active && !v.finished) Mix(v, out, frames);
    for (int i = 0; i < frames; ++i) {
        _masterGain += std::clamp(_master - _masterGain, -_rampStep, _rampStep);
        out[2 * i] = std::clamp(out[2 * i] * _masterGain, -1.f, 1.f);
        out[2 * i + 1] = std::clamp(out[2 * i + 1] * _masterGain, -1.f, 1.f);
    }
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
            v.position = std::fmod(v.position, double(length));
        }
        float target = v.stopping ? 0.f : v.target;
        v.gain += std::clamp(target - v.gain, -_rampStep, _rampStep);
        if (v.stopping && v.gain <= 0) {
            v.finished = true;
            return;
        }
        size_t a = size_t(v.position);
        size_t b = a + 1 < length ? a + 1 : (v.loop ? 0 : a);
        float t = float(v.position - double(a));
        float left = sample(a, 0) + (sample(b, 0) - sample(a, 0)) * t;
        float right = left;
        if (ch >= 2) right = sample(a, 1) + (sample(b, 1) - sample(a, 1)) * t;
        out[2 * i] += left * v.gain;
        out[2 * i + 1] += right * v.gain;
        v.position += v.step;
    }
}

void Mixer::Collect() {
    for (Voice& v : _voices) {
        if (v.active && v.finished) {
            v.pcm.reset();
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
