/*
 * Turns sound files into clips and puts off decoding where it can. Decode chooses by extension: a
 * WAV becomes float samples at once, while an Ogg file stays compressed and only its first and
 * last pages are examined. Pcm later decodes a short Ogg clip on request, and OpenStream gives
 * each voice of a long one its own decoder over the shared bytes. A failure in either sets a flag
 * that both check, so it is logged once until the content is replaced.
 */
#include "engine/audio/audio_clip.h"

#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/core/log.h"
#include "engine/core/text.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

// Clips come from sound files, not JSON: no authored fields.
MA_REGISTER(AudioClip, Asset)
void AudioClip::Reflect(reflect::TypeBuilder<AudioClip>&) {}

namespace {
std::shared_ptr<Asset> LoadContentClip(const std::string& path, std::string& error) {
    auto clip = AudioClip::Decode(Content::FullPath(path).string(), error);
    if (!clip) {
        error = path + ": " + error;
        return nullptr;
    }
    // Decode stored the full path; from here on the clip is known by its content-relative one.
    clip->SetPath(path);
    return clip;
}

// Initializing this constant is what registers the loaders; its value is not used.
[[maybe_unused]] const bool g_loadersRegistered = [] {
    Assets::RegisterLoader(".wav", LoadContentClip);
    Assets::RegisterLoader(".ogg", LoadContentClip);
    return true;
}();

bool ReadFile(const std::string& path, std::vector<unsigned char>& out, std::string& error) {
    // Opened at the end so that tellg gives the size. An empty file reads successfully as zero
    // bytes and is left for ReadOggInfo to refuse.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        error = "cannot be opened";
        return false;
    }
    out.resize(size_t(file.tellg()));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size()))) {
        error = "cannot be read";
        return false;
    }
    return true;
}

// Assembles the value low byte first, whatever the host's byte order or the pointer's alignment:
// 44 AC 00 00 gives 0xAC44, which is 44100.
uint32_t ReadU32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t ReadU64(const unsigned char* p) { return ReadU32(p) | uint64_t(ReadU32(p + 4)) << 32; }
} // namespace

bool ReadOggInfo(const std::vector<unsigned char>& bytes, OggInfo& out, std::string& error) {
    // The first page holds the identification packet: "\x01vorbis", version, channels, rate.
    constexpr size_t PAGE_HEADER = 27;
    // Set in advance so that each early return below carries it; cleared on success.
    error = "not an Ogg Vorbis file";
    if (bytes.size() < PAGE_HEADER + 1 || std::memcmp(bytes.data(), "OggS", 4) != 0) return false;
    // Byte 26 counts the one-byte entries of the segment table that follows the header, so with
    // one entry the packet starts at 28. The check for 16 more bytes covers the rate field, and
    // also keeps the subtraction in the backward scan from wrapping.
    const size_t packet = PAGE_HEADER + bytes[26];
    if (bytes.size() < packet + 16 || std::memcmp(&bytes[packet], "\x01vorbis", 7) != 0)
        return false;
    out.channels = bytes[packet + 11];
    out.sampleRate = int(ReadU32(&bytes[packet + 12]));
    if (out.channels <= 0 || out.sampleRate <= 0) return false;
    // The length is the sample position of the last page that ends a packet.
    out.frames = 0;
    // Starts at the last offset where a whole page header still fits, so reading the position at
    // +6 stays inside the buffer. The frame count stays 0 when no page matches.
    for (size_t at = bytes.size() - PAGE_HEADER; at > 0; --at) {
        if (bytes[at] != 'O' || std::memcmp(&bytes[at], "OggS", 4) != 0) continue;
        uint64_t granule = ReadU64(&bytes[at + 6]);
        // All bits set means that no packet ends on this page, so the search goes on to an earlier
        // one.
        if (granule == ~uint64_t(0)) continue;
        out.frames = size_t(granule);
        break;
    }
    error.clear();
    return true;
}

AudioClip::AudioClip(std::string name, AudioPcm pcm) {
    SetName(std::move(name));
    SetPcm(std::move(pcm));
}

void AudioClip::SetPcm(AudioPcm pcm) {
    // The description is taken before the samples are moved away at the end. 44100 frames at 22050
    // Hz give 2 seconds; a rate of 0 gives length 0 instead of a division by zero.
    _length = pcm.sampleRate > 0 ? float(double(pcm.Frames()) / pcm.sampleRate) : 0.f;
    _channels = pcm.channels;
    _rate = pcm.sampleRate;
    _streamed = false;
    _ogg.reset();
    _unreadable = false;
    // A new block instead of overwriting the old one: whoever still holds the old pointer keeps
    // reading unchanged samples.
    _pcm = std::make_shared<const AudioPcm>(std::move(pcm));
}

// Shares the sample and byte blocks instead of copying them. Name and path stay those of this
// clip.
void AudioClip::AdoptContent(const AudioClip& other) {
    _pcm = other._pcm;
    _ogg = other._ogg;
    _unreadable = other._unreadable;
    _streamed = other._streamed;
    _length = other._length;
    _channels = other._channels;
    _rate = other._rate;
}

void AudioClip::SetOgg(AudioBytes bytes, int channels, int rate, size_t frames) {
    _pcm.reset();
    _ogg = std::move(bytes);
    _channels = std::min(channels, 2); // the mixer plays mono and stereo
    _rate = rate;
    _length = float(double(frames) / rate);
    // Exactly 8 seconds (352800 frames at 44100 Hz) is still decoded whole; one frame more is
    // streamed. The rate must not be 0 here, which ReadOggInfo has already checked.
    _streamed = _length > STREAM_ABOVE_SECONDS;
    _unreadable = false;
}

const std::shared_ptr<const AudioPcm>& AudioClip::Pcm() const {
    // Only a short, readable Ogg clip not decoded yet gets past this line. The result refers to
    // the member itself, so a caller that wants to keep the samples across a content change must
    // copy the pointer.
    if (_pcm || _streamed || !_ogg || _unreadable) return _pcm;
    AudioPcm pcm;
    std::string error;
    if (!DecodeOgg(_ogg, pcm, error)) {
        Log::Error("audio clip {}: {}", Path().empty() ? Name() : Path(), error);
        _unreadable = true;
        return _pcm;
    }
    _pcm = std::make_shared<const AudioPcm>(std::move(pcm));
    return _pcm;
}

std::unique_ptr<AudioStream> AudioClip::OpenStream() const {
    if (!_streamed || _unreadable) return nullptr;
    std::string error;
    auto stream = AudioStream::Open(_ogg, error);
    if (!stream) {
        Log::Error("audio clip {}: {}", Path().empty() ? Name() : Path(), error);
        // Later calls, and Pcm, now return null without trying or logging again.
        _unreadable = true;
    }
    return stream;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::string error;
    auto clip = Decode(path, error);
    if (!clip) Log::Error("audio clip {}: {}", path, error);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& path, std::string& error) {
    std::filesystem::path p(path);
    // Lower case, so "HIT.WAV" is accepted too.
    const std::string ext = ToLower(p.extension().string());
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(p.stem().string());
    clip->SetPath(path);
    if (ext == ".wav") {
        AudioPcm pcm;
        if (!DecodeWav(path, pcm, error)) return nullptr;
        clip->SetPcm(std::move(pcm));
    } else if (ext == ".ogg") {
        auto bytes = std::make_shared<std::vector<unsigned char>>();
        OggInfo info;
        if (!ReadFile(path, *bytes, error) || !ReadOggInfo(*bytes, info, error)) return nullptr;
        clip->SetOgg(std::move(bytes), info.channels, info.sampleRate, info.frames);
    } else {
        error = "unsupported extension '" + ext + "' (expected .wav or .ogg)";
        return nullptr;
    }
    return clip;
}

bool DecodeWav(const std::string& path, AudioPcm& out, std::string& error) {
    SDL_AudioSpec wav;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &data, &length)) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioCVT cvt;
    // Channels and rate are the same on both sides, so only the sample format changes, to 32-bit
    // float.
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, wav.channels,
                          wav.freq) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return false;
    }
    // SDL converts in place, so the buffer needs room for the largest stage: 1000 bytes of 16-bit
    // samples grow to 2000 as floats.
    std::vector<Uint8> buffer(size_t(length) * size_t(std::max(cvt.len_mult, 1)));
    std::copy(data, data + length, buffer.begin());
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = int(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return false;
    }
    // Data that is already float is not converted, and then the converted length does not apply.
    size_t bytes = cvt.needed ? size_t(cvt.len_cvt) : size_t(length);
    out.channels = wav.channels;
    out.sampleRate = wav.freq;
    out.samples.resize(bytes / sizeof(float));
    std::memcpy(out.samples.data(), buffer.data(), out.samples.size() * sizeof(float));
    return true;
}

bool DecodeOgg(const AudioBytes& bytes, AudioPcm& out, std::string& error) {
    auto stream = AudioStream::Open(bytes, error);
    if (!stream) return false;
    out.channels = stream->Channels();
    out.sampleRate = stream->SampleRate();
    // Sized for the length the stream declares, then cut to what was really decoded: 1000 stereo
    // frames reserve 2000 floats, and if only 990 arrive, 1980 remain.
    out.samples.resize(stream->Frames() * size_t(out.channels));
    int frames = int(stream->Frames());
    out.samples.resize(size_t(stream->Read(out.samples.data(), frames, false)) *
                       size_t(out.channels));
    return true;
}

} // namespace engine
