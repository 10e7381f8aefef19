#include "engine/audio/audio_clip.h"

#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/core/log.h"
#include "engine/core/text.h"

#include <SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cstdlib>
#include <filesystem>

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
    clip->SetPath(path);
    return clip;
}

[[maybe_unused]] const bool g_loadersRegistered = [] {
    Assets::RegisterLoader(".wav", LoadContentClip);
    Assets::RegisterLoader(".ogg", LoadContentClip);
    return true;
}();
} // namespace

AudioClip::AudioClip(std::string name, AudioPcm pcm) {
    SetName(std::move(name));
    SetPcm(std::move(pcm));
}

void AudioClip::SetPcm(AudioPcm pcm) {
    _length = pcm.sampleRate > 0 ? float(double(pcm.Frames()) / pcm.sampleRate) : 0.f;
    _pcm = std::make_shared<const AudioPcm>(std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::string error;
    auto clip = Decode(path, error);
    if (!clip) Log::Error("audio clip {}: {}", path, error);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& path, std::string& error) {
    std::filesystem::path p(path);
    const std::string ext = ToLower(p.extension().string());
    AudioPcm pcm;
    bool ok = false;
    if (ext == ".wav")
        ok = DecodeWav(path, pcm, error);
    else if (ext == ".ogg")
        ok = DecodeOgg(path, pcm, error);
    else
        error = "unsupported extension '" + ext + "' (expected .wav or .ogg)";
    if (!ok) return nullptr;
    auto clip = std::make_shared<AudioClip>(p.stem().string(), std::move(pcm));
    clip->SetPath(path);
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
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, wav.channels,
                          wav.freq) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return false;
    }
    std::vector<Uint8> buffer(size_t(length) * size_t(std::max(cvt.len_mult, 1)));
    std::copy(data, data + length, buffer.begin());
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = int(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return false;
    }
    size_t bytes = cvt.needed ? size_t(cvt.len_cvt) : size_t(length);
    out.channels = wav.channels;
    out.sampleRate = wav.freq;
    out.samples.resize(bytes / sizeof(float));
    std::memcpy(out.samples.data(), buffer.data(), out.samples.size() * sizeof(float));
    return true;
}

bool DecodeOgg(const std::string& path, AudioPcm& out, std::string& error) {
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &decoded);
    if (frames < 0 || !decoded || channels <= 0) {
        error = "not a readable Ogg Vorbis file";
        std::free(decoded);
        return false;
    }
    out.channels = channels;
    out.sampleRate = rate;
    out.samples.resize(size_t(frames) * size_t(channels));
    for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = decoded[i] / 32768.f;
    std::free(decoded);
    return true;
}

} // namespace engine
