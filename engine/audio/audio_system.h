// AudioSystem: the world's audio state — the backend (the null one until the app opens the
// device), the master volume, and the ids that tie a source's voices together.
//
//   world.GetService<engine::AudioSystem>().OpenDevice();   // the app, when not headless
#pragma once
#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"

#include <cstdint>
#include <memory>

namespace engine {

class AudioSystem final : public Service {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    // Switches to the SDL device; keeps the null backend (and says why) when none opens.
    bool OpenDevice();
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *_backend; }
    bool HasDevice() const { return _backend->HasDevice(); }

    float MasterVolume() const { return _master; }
    void SetMasterVolume(float volume);

    uint32_t NewOwnerId() { return _nextOwner++; }

private:
    World& _world;
    std::unique_ptr<AudioBackend> _backend;
    float _master = 1;
    uint32_t _nextOwner = 1;
    World::HookId _hook = 0;
};

} // namespace engine
