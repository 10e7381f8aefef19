// AudioClip: decoded sound (32-bit float samples, interleaved when stereo) with its name (the
// file stem) and length in seconds. Loaded from .wav (any format SDL reads) and .ogg (Vorbis).
#pragma once
#include "engine/assets/asset.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// The sample data; shared with the mixer so a playing voice outlives a clip that is unloaded.
struct AudioPcm {
    std::vector<float> samples; // frames * channels, interleaved
    int channels = 1;
    int sampleRate = 22050;
    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

class AudioClip : public Asset {
    MA_TYPE(AudioClip)
public:
    AudioClip() = default;
    AudioClip(std::string name, AudioPcm pcm);

    // Decodes a .wav or .ogg file; nullptr, with one error line naming the file, on failure.
    // Content goes through Assets::Load<AudioClip>("audio/hit.ogg"), which caches the clip.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // The same without the log line: on failure `error` says what was wrong.
    static std::shared_ptr<AudioClip> Decode(const std::string& path, std::string& error);

    float Length() const { return _length; }
    int Channels() const { return _pcm ? _pcm->channels : 0; }
    int SampleRate() const { return _pcm ? _pcm->sampleRate : 0; }
    const std::shared_ptr<const AudioPcm>& Pcm() const { return _pcm; }

    // Replaces the samples (loaders fill an asset in place).
    void SetPcm(AudioPcm pcm);

private:
    std::shared_ptr<const AudioPcm> _pcm;
    float _length = 0;
};

// Decoders: true on success, else false with `error` saying what was wrong.
bool DecodeWav(const std::string& path, AudioPcm& out, std::string& error);
bool DecodeOgg(const std::string& path, AudioPcm& out, std::string& error);

} // namespace engine
