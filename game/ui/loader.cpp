/*
 * Holds back the first scene load until the consent is settled, then reports the load's progress.
 * MainLoader::Start either loads directly or has LoaderScreen open the LicensePopup, passing a
 * callback that calls StartLoadingGameScene. LoaderScreen must have run Awake by then, since Start
 * finds it through its static instance. The value saved under LICENSE_KEY links the popup to later
 * runs: Accept writes it and Start reads it.
 */
#include "game/ui/loader.h"

#include "game/audio/sound_player.h"
#include "game/flow/game_config.h"
#include "game/saving/save_system.h"

#include "engine/core/application.h"
#include "engine/core/task.h"
#include "engine/scene/scene_manager.h"

#include <fmt/format.h>

namespace game {

MA_REGISTER(LoaderScreen, game::BaseScreen)
MA_REGISTER(MainLoader, engine::Behaviour)
MA_REGISTER(LicensePopup, game::Popup)

void LoaderScreen::Reflect(engine::reflect::TypeBuilder<LoaderScreen>&) {}

void MainLoader::Reflect(engine::reflect::TypeBuilder<MainLoader>& t) {
    t.Field("fillBar", &MainLoader::fillBar)
        .Field("percents", &MainLoader::percents)
        .Field("_askConsent", &MainLoader::_askConsent)
        .Method("StartLoadingGameScene", &MainLoader::StartLoadingGameScene)
        .Method("SetParameters", &MainLoader::SetParameters);
}

void LicensePopup::Reflect(engine::reflect::TypeBuilder<LicensePopup>& t) {
    t.Field("URL", &LicensePopup::URL)
        .Method("OpenURL", &LicensePopup::OpenURL)
        .Method("Accept", &LicensePopup::Accept)
        .Method("Exit", &LicensePopup::Exit);
}

void LoaderScreen::Awake() {
    BaseScreen::Awake();
    _instance = this;
}

// ---------------------------------------------------------------- MainLoader

void MainLoader::Start() {
    // A missing value loads as 0 and means not accepted; any other number skips the popup.
    if (!_askConsent || SaveSystem::Load<int32_t>(LICENSE_KEY, 0) != 0)
        return StartLoadingGameScene();
    LoaderScreen* screen = LoaderScreen::Instance();
    if (!screen) {
        engine::Log::Error("the loader scene has no LoaderScreen: loading without the consent");
        return StartLoadingGameScene();
    }
    // The callback holds a Ref rather than this, so it does nothing if the loader is gone when it
    // runs.
    engine::Ref<MainLoader> self(this);
    screen->OpenPopup<LicensePopup>(
        "LicensePopup", {},
        [self] {
            if (auto* loader = self.Get()) loader->StartLoadingGameScene();
        },
        true);
}

void MainLoader::StartLoadingGameScene() {
    LoadingConfig* config = LoadingConfig::InstanceOrNull();
    // Without a config there is no scene name, so no load is started.
    if (!config) return;
    StartTask(LoadData(config->GameSceneName));
}

void MainLoader::ShowProgress(float progress) {
    if (auto* bar = fillBar.Get()) bar->SetFillAmount(progress);
    // Rounded to a whole percent: 0.456 shows as "46%".
    std::string text = fmt::format("{:.0f}%", progress * 100);
    for (const auto& percent : percents)
        if (auto* t = percent.Get()) t->SetText(text);
}

// The name is taken by value so that it stays alive in the coroutine across frames.
engine::Task MainLoader::LoadData(std::string sceneName) {
    auto load =
        engine::SceneManager::Get().LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
    while (!load->IsDone()) {
        ShowProgress(load->Progress());
        co_await engine::NextFrame{};
    }
}

// ---------------------------------------------------------------- LicensePopup

void LicensePopup::OpenURL() {
    SoundPlayer::PlaySoundFx("Click");
    engine::Application::OpenURL(URL);
}

void LicensePopup::Accept() {
    SoundPlayer::PlaySoundFx("Click");
    // Saved before closing, so the consent is stored by the time anything reacts to the popup
    // closing.
    SaveSystem::Save<int32_t>(MainLoader::LICENSE_KEY, 1);
    Close();
}

// Nothing is saved here, so the consent is still open at the next start.
void LicensePopup::Exit() { engine::Application::Quit(0); }

} // namespace game
