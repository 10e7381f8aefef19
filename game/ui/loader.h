// The loader scene, first in the build: its screen shows the terms-of-use consent popup until
// the player has accepted (saved as "LicenseAccept"), then loads the game's first scene
// (LoadingConfig.GameSceneName) in place of the loader scene behind a progress bar.
#pragma once
#include "game/flow/first_scene_entry.h"
#include "game/ui/base_screen.h"
#include "game/ui/popup.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <string>
#include <vector>

namespace game {

class LoaderScreen final : public BaseScreen {
    MA_TYPE(LoaderScreen)
    static LoaderScreen* Instance() { return _instance.Get(); }
    void Awake() override;

private:
    static inline engine::Ref<LoaderScreen> _instance;
};

class MainLoader final : public ExtendedBehavior, public IFirstSceneEntry {
    MA_TYPE(MainLoader)

    static constexpr const char* LICENSE_KEY = "LicenseAccept";

    static MainLoader* Instance() { return _instance.Get(); }
    void Awake() override { _instance = this; }
    void Start() override;
    void StartLoadingGameScene();
    void SetParameters() {}
    // Shows a load progress in [0, 1] on the bar and in every percent text.
    void ShowProgress(float progress);

private:
    engine::Task LoadData(std::string sceneName);

    engine::Ref<engine::ui::Image> fillBar;
    std::vector<engine::Ref<engine::ui::Text>> percents;
    // The content's switch for the consent: off, the loader goes straight to the game.
    bool _askConsent = true;
    static inline engine::Ref<MainLoader> _instance;
};

// The terms-of-use consent.
class LicensePopup final : public Popup {
    MA_TYPE(LicensePopup)

    // Opens URL in the browser (web addresses only; anything else is refused and logged).
    void OpenURL();
    void Accept();
    void Exit();

    std::string URL;

protected:
    void OnAwake() override {}
    void OnStart() override {}
};

} // namespace game
