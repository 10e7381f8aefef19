// Where audio sources' voices go: nowhere (headless and tests), or a mixer on an SDL2 audio
// device. Sources keep their own timing on the unscaled clock either way, so "is playing"
// behaves the same with and without a device; the null backend never touches a clip's data, so a
// headless run decodes nothing.
#pragma once
#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"

#include <cstdint>
#include <memory>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Plays `clip` for `owner` at a gain and a pitch (1: as recorded).
    virtual void Start(uint32_t owner, const AudioClip& clip, float gain, float pitch, bool loop,
                       double offsetSeconds) = 0;
    virtual void StopOwner(uint32_t owner) = 0;
    virtual void SetOwnerGain(uint32_t owner, float gain) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual void Collect() {} // once per frame on the main thread
    virtual bool HasDevice() const = 0;
};

class NullAudioBackend final : public AudioBackend {
public:
    void Start(uint32_t, const AudioClip&, float, float, bool, double) override {}
    void StopOwner(uint32_t) override {}
    void SetOwnerGain(uint32_t, float) override {}
    void SetMasterVolume(float) override {}
    bool HasDevice() const override { return false; }
};

// Plays through the default output device: 48 kHz float stereo, mixed in SDL's audio thread.
class SdlAudioBackend final : public AudioBackend {
public:
    // nullptr (with a warning naming SDL's reason) when no device can be opened.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;

    void Start(uint32_t owner, const AudioClip& clip, float gain, float pitch, bool loop,
               double offsetSeconds) override;
    void StopOwner(uint32_t owner) override;
    void SetOwnerGain(uint32_t owner, float gain) override;
    void SetMasterVolume(float volume) override;
    void Collect() override;
    bool HasDevice() const override { return true; }

private:
    SdlAudioBackend(uint32_t device, int rate);
    static void Callback(void* self, unsigned char* stream, int bytes);
    uint32_t _device;
    Mixer _mixer;
};

} // namespace engine
