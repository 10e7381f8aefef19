/*
 * Forwards sound calls by name to the one registered SoundSystem and keeps the two switches in the
 * preferences. The system is held by a Ref that is checked at each call, so a call without a
 * system plays nothing. A switch is written first and announced afterwards through InvokeEvents,
 * since SoundFx reads the stored value again when the signal fires.
 */
#include "game/audio/sound_player.h"

#include "game/audio/background_music.h"
#include "game/audio/sound_system.h"

#include "engine/audio/audio_source.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"

#include <cmath>

namespace game {

engine::Signal<> SoundPlayer::UpdateSound;
engine::Signal<> SoundPlayer::UpdateMusic;
engine::Signal<const std::string&> SoundPlayer::SoundFxRequested;

void SoundPlayer::PlaySoundFx(const std::string& name) {
    SoundFxRequested.Raise(name);
    if (auto* system = _soundSystem.Get()) system->PlaySoundFx(name);
}

void SoundPlayer::PlaySoundFxAtPitch(const std::string& name, float pitch) {
    SoundFxRequested.Raise(name);
    if (auto* system = _soundSystem.Get()) system->PlaySoundFxAtPitch(name, pitch);
}

float SoundPlayer::MergePitch(int level) {
    constexpr float SEMITONES_PER_LEVEL = 2;
    // Twelve semitones double the pitch: level 2 gives 2^0 = 1, level 5 gives 2^(6/12), about
    // 1.41, and level 8 gives 2.
    return std::pow(2.f, float(level - 2) * SEMITONES_PER_LEVEL / 12.f);
}

void SoundPlayer::PlayMergeSound(int level) { PlaySoundFxAtPitch("Merge", MergePitch(level)); }

void SoundPlayer::PlayLoopFX(const std::string& name) {
    if (auto* system = _soundSystem.Get()) system->PlayLoopFX(name);
}

void SoundPlayer::StopLoopFX(const std::string& name) {
    if (auto* system = _soundSystem.Get()) system->StopLoopFX(name);
}

void SoundPlayer::PlayNotRepeatSoundFx(const std::string& name) {
    if (auto* system = _soundSystem.Get()) system->PlayNotRepeatSoundFx(name);
}

void SoundPlayer::PlayNotPlaying(const std::string& name) {
    if (auto* system = _soundSystem.Get()) system->PlayNotPlaying(name);
}

void SoundPlayer::PlayCoroSoundFX(const std::string& name, std::function<void()> onComplete) {
    // Without a system the callback runs right here, so a caller that waits for it still goes on.
    if (auto* system = _soundSystem.Get())
        system->PlayCoroSoundFX(name, std::move(onComplete));
    else if (onComplete)
        onComplete();
}

const SoundContainer* SoundPlayer::GetContainer(const std::string& name) {
    auto* system = _soundSystem.Get();
    return system ? system->GetContainer(name) : nullptr;
}

// A missing entry counts as on; a stored value other than 1 reads as off.
bool SoundPlayer::SoundEnabled() { return engine::Prefs::GetInt(SoundActiveKey, 1) == 1; }

void SoundPlayer::SetSoundEnabled(bool enabled) {
    engine::Prefs::SetInt(SoundActiveKey, enabled ? 1 : 0);
}

bool SoundPlayer::MusicEnabled() { return engine::Prefs::GetInt(MusicActiveKey, 1) == 1; }

void SoundPlayer::SetMusicEnabled(bool enabled) {
    engine::Prefs::SetInt(MusicActiveKey, enabled ? 1 : 0);
    // With no world there is no source to mute, but the switch is already stored and
    // BackgroundMusic::Awake reads it when the music object appears.
    if (!engine::World::HasCurrent()) return;
    if (auto* music = engine::World::Current().FindObjectOfType<BackgroundMusic>())
        if (auto* source = music->GetComponent<engine::AudioSource>()) source->SetMute(!enabled);
}

void SoundPlayer::InvokeEvents() {
    UpdateMusic.Raise();
    UpdateSound.Raise();
}

void SoundPlayer::ApplySoundToggle(bool on) {
    SetSoundEnabled(on);
    InvokeEvents();
}

void SoundPlayer::ApplyMusicToggle(bool on) {
    SetMusicEnabled(on);
    InvokeEvents();
}

void SoundPlayer::Initialize(SoundSystem* system) { _soundSystem = system; }

void SoundPlayer::Initialize() {
    // With no current world, the system registered before stays in place.
    if (engine::World::HasCurrent())
        _soundSystem = engine::World::Current().FindObjectOfType<SoundSystem>();
}

void SoundPlayer::ResetForTests() {
    _soundSystem = nullptr;
    UpdateSound.Clear();
    UpdateMusic.Clear();
    SoundFxRequested.Clear();
}
MA_STATIC_RESET(SoundPlayer::ResetForTests)

} // namespace game
