// The settings popup: the sound, music and vibration switches, saved at once and applied at
// once, and the build version.
#pragma once
#include "game/ui/popup.h"

#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace game {

class SettingsPopup final : public Popup {
    MA_TYPE(SettingsPopup)

    static constexpr const char* BuildVersionPrefix = "Build version: ";
    static constexpr const char* BundleVersionPrefix = "Bundle version: ";
    static constexpr const char* SOUND_KEY = "SoundState";
    static constexpr const char* MUSIC_KEY = "MusicState";

    void UpdateVersions();
    void UpdateSound();
    void UpdateMusic();
    void UpdateVibration();
    // The switches' change events call these with the new value.
    void SetSound(bool value);
    void SetMusic(bool value);
    void SetVibration(bool value);
    void UpdateScore() {}

protected:
    void OnAwake() override { UpdateVersions(); }
    void OnStart() override;

private:
    engine::Ref<engine::ui::Toggle> _soundToggle;
    engine::Ref<engine::ui::Toggle> _musicToggle;
    engine::Ref<engine::ui::Toggle> _vibrationToggle;
    engine::Ref<engine::ui::Text> _scoreText;
    engine::Ref<engine::ui::Text> _buildVersionText;
    engine::Ref<engine::ui::Text> _bundleVersionText;
};

} // namespace game
