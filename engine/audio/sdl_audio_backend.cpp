#include "engine/audio/audio_backend.h"

#include "engine/core/log.h"

#include <SDL.h>
#include <dlfcn.h>

namespace engine {

namespace {
// Holds the device's lock for a scope, so the audio thread never sees a half-made change.
class DeviceLock {
public:
    explicit DeviceLock(uint32_t device) : _device(device) { SDL_LockAudioDevice(_device); }
    ~DeviceLock() { SDL_UnlockAudioDevice(_device); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    uint32_t _device;
};

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// alsa-lib prints each step of a failed device search to stderr (nine lines on a machine without
// a sound card) before SDL reports the failure; the one line below says all a player needs. The
// library is the one SDL loads itself, so the handler set here is the one it uses.
void QuietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    static const bool done = [] {
        if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL))
            if (void* set = dlsym(alsa, "snd_lib_error_set_handler"))
                reinterpret_cast<int (*)(Handler)>(set)(&IgnoreAlsaError);
        return true; // the library stays loaded: SDL keeps using it
    }();
    (void)done;
}
} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("audio: sound is off (no audio subsystem: {})", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &SdlAudioBackend::Callback;
    // The callback's user data is set once the backend exists; until then the device is paused.
    SDL_AudioSpec have{};
    auto backend = std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(0, want.freq));
    want.userdata = backend.get();
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        Log::Warning("audio: sound is off (no output device: {})", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    backend->_device = device;
    SDL_PauseAudioDevice(device, 0);
    Log::Info("audio: output device open at {} Hz", have.freq);
    return backend;
}

SdlAudioBackend::SdlAudioBackend(uint32_t device, int rate) : _device(device), _mixer(rate) {}

SdlAudioBackend::~SdlAudioBackend() {
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, unsigned char* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    backend->_mixer.Render(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

void SdlAudioBackend::Start(uint32_t owner, const AudioClip& clip, float gain, float pitch,
                            bool loop, double offsetSeconds) {
    // Decoding a short clip the first time, or opening a stream, happens outside the lock so
    // the audio thread never waits for it.
    Mixer::Input input = Mixer::InputOf(clip);
    if (!input.pcm && !input.stream) return; // unreadable: already said in the log
    DeviceLock lock(_device);
    if (!_mixer.Start(owner, std::move(input), gain, loop, offsetSeconds, pitch))
        Log::Debug("audio: all {} voices busy, a sound was dropped", Mixer::MAX_VOICES);
}

void SdlAudioBackend::StopOwner(uint32_t owner) {
    DeviceLock lock(_device);
    _mixer.StopOwner(owner);
}

void SdlAudioBackend::SetOwnerGain(uint32_t owner, float gain) {
    DeviceLock lock(_device);
    _mixer.SetOwnerGain(owner, gain);
}

void SdlAudioBackend::SetMasterVolume(float volume) {
    DeviceLock lock(_device);
    _mixer.SetMasterVolume(volume);
}

void SdlAudioBackend::Collect() {
    DeviceLock lock(_device);
    _mixer.Collect();
}

} // namespace engine
