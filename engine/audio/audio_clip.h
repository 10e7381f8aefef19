// AudioClip: a sound with its name (the file stem), length, channels and rate. Loading reads
// only what describes it (for Ogg Vorbis the file's bytes and headers), so start-up costs the
// same whatever the sounds' lengths and a run that plays nothing decodes nothing. A short clip
// is decoded whole (32-bit float, interleaved when stereo) the first time it plays; a long one
// (music) is streamed: each voice playing it decodes as it goes (AudioStream).
#pragma once
#include "engine/assets/asset.h"
#include "engine/audio/audio_stream.h"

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
    // Clips longer than this are streamed while they play instead of decoded whole.
    static constexpr float STREAM_ABOVE_SECONDS = 8.f;

    AudioClip() = default;
    AudioClip(std::string name, AudioPcm pcm); // already decoded (tests, generated sounds)

    // Opens a .wav or .ogg file; nullptr, with one error line naming the file, on failure.
    // Content goes through Assets::Load<AudioClip>("audio/hit.ogg"), which caches the clip.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // The same without the log line: on failure `error` says what was wrong.
    static std::shared_ptr<AudioClip> Decode(const std::string& path, std::string& error);

    float Length() const { return _length; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _rate; }
    bool Streamed() const { return _streamed; }

    // The decoded samples, decoding on first use (main thread); null for a streamed clip and
    // for one whose data turns out unreadable (said once in the log).
    const std::shared_ptr<const AudioPcm>& Pcm() const;
    // A new reader for one voice of a streamed clip (null otherwise, or when unreadable).
    std::unique_ptr<AudioStream> OpenStream() const;
    // Whether the whole clip is decoded in memory (tests check that loading decodes nothing).
    bool IsDecoded() const { return _pcm != nullptr; }

    // Replaces the samples (loaders fill an asset in place).
    void SetPcm(AudioPcm pcm);
    // Takes what `other` holds, decoded or streamed (a reloaded file); voices playing the old
    // content keep it until they are started again.
    void AdoptContent(const AudioClip& other);

private:
    void SetOgg(AudioBytes bytes, int channels, int rate, size_t frames);

    mutable std::shared_ptr<const AudioPcm> _pcm;
    AudioBytes _ogg; // compressed data of an Ogg Vorbis clip not decoded yet, or streamed
    mutable bool _unreadable = false;
    bool _streamed = false;
    float _length = 0;
    int _channels = 0;
    int _rate = 0;
};

// Decoders: true on success, else false with `error` saying what was wrong.
bool DecodeWav(const std::string& path, AudioPcm& out, std::string& error);
bool DecodeOgg(const AudioBytes& bytes, AudioPcm& out, std::string& error);

// What an Ogg Vorbis file's headers say, read without decoding: false with `error` when the
// bytes do not start as Ogg Vorbis.
struct OggInfo {
    int channels = 0;
    int sampleRate = 0;
    size_t frames = 0; // the last page's sample position
};
bool ReadOggInfo(const std::vector<unsigned char>& bytes, OggInfo& out, std::string& error);

} // namespace engine
