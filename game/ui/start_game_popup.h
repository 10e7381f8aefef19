// The start popup: the hub before play, with the settings and the meta-game buttons (quests,
// skins, daily reward). Each hub button opens the popup named for it in PopupsConfig; a feature
// switched off in MetaGameConfig hides its button, and the daily reward opens by itself when
// one can be taken.
#pragma once
#include "game/ui/popup.h"

namespace game {

class StartGamePopup final : public Popup {
    MA_TYPE(StartGamePopup)

    static StartGamePopup* Instance() { return _instance.Get(); }

    void OpenSettings();
    void OpenQuestsPopup();
    void OpenSkinPopup();
    void OpenStickyFactorPopup();
    // The play button: closing the start popup starts the game (GameScreen raises StartGame).
    void Play() { Close(); }

    engine::Ref<engine::GameObject> OpenQuestButton;
    engine::Ref<engine::GameObject> OpenStickyFactorButton;
    engine::Ref<engine::GameObject> OpenSkinButton;

protected:
    void OnAwake() override { _instance = this; }
    void OnStart() override;

private:
    // `pressed`: a button asked, so the click sounds.
    static void OpenHubPopup(const std::string& popupName, bool pressed = true);
    static inline engine::Ref<StartGamePopup> _instance;
};

} // namespace game
