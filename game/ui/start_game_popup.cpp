/*
 * Sets up the hub when it starts and routes its buttons to other popups. OnStart hides the buttons
 * of disabled features and may open the daily reward unasked. The three hub buttons take a popup
 * name from PopupsConfig and share OpenHubPopup, which does the checks and asks GameScreen to open
 * it; settings go to GameScreen directly.
 */
#include "game/ui/start_game_popup.h"

#include "game/audio/sound_player.h"
#include "game/meta/meta_game_config.h"
#include "game/ui/game_screen.h"
#include "game/ui/sticky_factor_popup.h"

#include "engine/core/game_object.h"

namespace game {

MA_REGISTER(StartGamePopup, game::Popup)

void StartGamePopup::Reflect(engine::reflect::TypeBuilder<StartGamePopup>& t) {
    t.Field("OpenQuestButton", &StartGamePopup::OpenQuestButton)
        .Field("OpenStickyFactorButton", &StartGamePopup::OpenStickyFactorButton)
        .Field("OpenSkinButton", &StartGamePopup::OpenSkinButton)
        .Method("OpenSettings", &StartGamePopup::OpenSettings)
        .Method("OpenQuestsPopup", &StartGamePopup::OpenQuestsPopup)
        .Method("OpenSkinPopup", &StartGamePopup::OpenSkinPopup)
        .Method("OpenStickyFactorPopup", &StartGamePopup::OpenStickyFactorPopup)
        .Method("Play", &StartGamePopup::Play);
}

void StartGamePopup::OpenSettings() {
    SoundPlayer::PlaySoundFx("Click");
    if (auto* screen = GameScreen::Instance()) screen->Settings();
}

void StartGamePopup::OnStart() {
    MetaGameConfig* meta = MetaGameConfig::InstanceOrNull();
    // Only hides: the button of an enabled feature keeps the state it was authored with.
    auto hideUnless = [](bool enabled, engine::Ref<engine::GameObject>& button) {
        if (auto* object = button.Get(); object && !enabled) object->SetActive(false);
    };
    // A missing MetaGameConfig counts as every feature switched off.
    bool daily = meta && meta->EnableStickyFactor();
    hideUnless(daily, OpenStickyFactorButton);
    hideUnless(meta && meta->EnableQuests(), OpenQuestButton);
    hideUnless(meta && meta->EnableSkinsShop(), OpenSkinButton);
    // Nobody pressed anything here, so false keeps the click silent. The feature switch is tested
    // first, so a disabled daily reward cannot pop up even when one could be shown.
    if (daily && StickyFactorPopup::CanShow())
        if (auto* config = PopupsConfig::InstanceOrNull())
            OpenHubPopup(config->StickyFactorPopup, false);
}

// The click comes before the checks, so a press is heard even when no popup can open.
void StartGamePopup::OpenHubPopup(const std::string& popupName, bool pressed) {
    if (pressed) SoundPlayer::PlaySoundFx("Click");
    PopupsConfig* config = PopupsConfig::InstanceOrNull();
    auto* screen = GameScreen::Instance();
    if (!config || !screen) return;
    // An unlisted name is logged as information and the hub stays as it is; the name never reaches
    // the screen.
    if (!config->HasPopup(popupName))
        return engine::Log::Info("{} is not available yet: PopupsConfig lists no such popup",
                                 popupName);
    screen->OpenPopup<Popup>(popupName, {}, {}, true);
}

void StartGamePopup::OpenQuestsPopup() {
    if (auto* config = PopupsConfig::InstanceOrNull()) OpenHubPopup(config->QuestsPopup);
}

void StartGamePopup::OpenSkinPopup() {
    if (auto* config = PopupsConfig::InstanceOrNull()) OpenHubPopup(config->SkinsPopup);
}

void StartGamePopup::OpenStickyFactorPopup() {
    if (auto* config = PopupsConfig::InstanceOrNull()) OpenHubPopup(config->StickyFactorPopup);
}

} // namespace game
