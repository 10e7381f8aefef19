/*
 * Mirrors the saved sound, music and vibration states into the popup's toggles on start, and
 * writes each change back. The Update methods read the store into the toggles, while the Set
 * methods play a click, store the new state and pass it on to the system concerned. Sound and
 * music are stored here under their own keys; Vibration keeps its own state.
 */
#include "game/ui/settings_popup.h"

#include "game/audio/sound_player.h"
#include "game/audio/vibration.h"
#include "game/saving/save_system.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"

namespace game {

MA_REGISTER(SettingsPopup, game::Popup)

void SettingsPopup::Reflect(engine::reflect::TypeBuilder<SettingsPopup>& t) {
    t.Field("_soundToggle", &SettingsPopup::_soundToggle)
        .Field("_musicToggle", &SettingsPopup::_musicToggle)
        .Field("_vibrationToggle", &SettingsPopup::_vibrationToggle)
        .Field("_scoreText", &SettingsPopup::_scoreText)
        .Field("_buildVersionText", &SettingsPopup::_buildVersionText)
        .Field("_bundleVersionText", &SettingsPopup::_bundleVersionText)
        .Method("SetSound", &SettingsPopup::SetSound)
        .Method("SetMusic", &SettingsPopup::SetMusic)
        .Method("SetVibration", &SettingsPopup::SetVibration)
        .Method("UpdateScore", &SettingsPopup::UpdateScore);
}

void SettingsPopup::UpdateVersions() {
    if (auto* text = _buildVersionText.Get())
        text->SetText(BuildVersionPrefix + engine::Application::Version());
    // Only the build version is shown; the bundle version's whole object is switched off.
    if (auto* text = _bundleVersionText.Get()) text->gameObject().SetActive(false);
}

void SettingsPopup::OnStart() {
    UpdateSound();
    UpdateMusic();
    UpdateVibration();
}

// The switches are set without notifying: showing the saved state is not a change.
void SettingsPopup::UpdateSound() {
    // With nothing saved the default 1 turns the switch on; a stored value other than 1 shows as
    // off.
    if (auto* toggle = _soundToggle.Get())
        toggle->SetIsOnWithoutNotify(SaveSystem::Load<int32_t>(SOUND_KEY, 1) == 1);
}

void SettingsPopup::UpdateMusic() {
    if (auto* toggle = _musicToggle.Get())
        toggle->SetIsOnWithoutNotify(SaveSystem::Load<int32_t>(MUSIC_KEY, 1) == 1);
}

void SettingsPopup::UpdateVibration() {
    if (auto* toggle = _vibrationToggle.Get()) toggle->SetIsOnWithoutNotify(Vibration::Enabled());
}

// The saved state is the popup's; the sound system's own switch follows it at once, since a
// player who turns sound off expects silence now.
void SettingsPopup::SetSound(bool value) {
    // The click is requested while the old setting still holds; after ApplySoundToggle it would
    // fall under the new one.
    SoundPlayer::PlaySoundFx("Click");
    // The toggle's own state wins over the event's argument, which counts only when no toggle is
    // wired.
    bool on = _soundToggle ? _soundToggle->IsOn() : value;
    SaveSystem::Save<int32_t>(SOUND_KEY, on ? 1 : 0);
    SoundPlayer::ApplySoundToggle(on);
}

void SettingsPopup::SetMusic(bool value) {
    SoundPlayer::PlaySoundFx("Click");
    bool on = _musicToggle ? _musicToggle->IsOn() : value;
    SaveSystem::Save<int32_t>(MUSIC_KEY, on ? 1 : 0);
    SoundPlayer::ApplyMusicToggle(on);
}

void SettingsPopup::SetVibration(bool value) {
    SoundPlayer::PlaySoundFx("Click");
    Vibration::SetEnabled(_vibrationToggle ? _vibrationToggle->IsOn() : value);
}

} // namespace game
