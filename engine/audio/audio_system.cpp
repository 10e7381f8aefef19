/*
 * Routes device choice and master volume to the current backend and has that backend collect at
 * the end of each world frame.
 */
#include "engine/audio/audio_system.h"

#include "engine/core/hook_order.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem(World& world)
    : _world(world), _backend(std::make_unique<NullAudioBackend>()) {
    _hook = _world.AddHook(
        Phase::EndOfFrame, [this] { _backend->Collect(); }, hook_order::AUDIO_COLLECT);
}

AudioSystem::~AudioSystem() { _world.RemoveHook(_hook); }

bool AudioSystem::OpenDevice() {
    auto device = SdlAudioBackend::Open();
    if (!device) return false;
    SetBackend(std::move(device));
    return true;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // A fresh backend has not been told the volume set earlier, so it is passed on with every
    // switch.
    _backend->SetMasterVolume(_master);
}

void AudioSystem::SetMasterVolume(float volume) {
    _master = std::clamp(volume, 0.f, 1.f);
    _backend->SetMasterVolume(_master);
}

} // namespace engine
