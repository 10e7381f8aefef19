/*
 * Connects game events and HUD buttons to the popups they open. Awake subscribes the handlers,
 * Start may raise the start event itself, and OnDestroy drops the subscriptions. The start, lose
 * and win handlers open their popup on the current instance, while the settings and pause buttons
 * use the screen they were called on.
 */
#include "game/ui/game_screen.h"

#include "game/audio/sound_player.h"
#include "game/base/game_start_gate.h"
#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"
#include "game/meta/reward.h"
#include "game/ui/level_end_popups.h"
#include "game/ui/pause_popup.h"

namespace game {

MA_REGISTER(GameScreen, game::BaseScreen)

void GameScreen::Reflect(engine::reflect::TypeBuilder<GameScreen>& t) {
    t.Field("_openStartPopupOnStart", &GameScreen::_openStartPopupOnStart)
        .Method("Settings", &GameScreen::Settings)
        .Method("OpenStartGame", &GameScreen::OpenStartGame)
        .Method("OpenLosePopup", &GameScreen::OpenLosePopup)
        .Method("Pause", &GameScreen::Pause);
}

void GameScreen::Awake() {
    BaseScreen::Awake();
    // A later screen replaces an earlier one here, so the event handlers act on the newest.
    _instance = this;
    // The level may set up its hero before this screen starts: hold it from now on.
    if (_openStartPopupOnStart) GameStartGate::Hold();
    using Callback = EventManager::Callback;
    EventManager::Add(PopupsEnum::OpenStartGame, Callback::Bind(this, &GameScreen::OpenStartGame))
        .AddTo(disp);
    EventManager::Add(PopupsEnum::OpenLosePopup, Callback::Bind(this, &GameScreen::OpenLosePopup))
        .AddTo(disp);
    EventManager::Add<CurrencyReward>(
        PopupsEnum::OpenWinPopup,
        EventManager::TypedCallback<CurrencyReward>::Bind(this, &GameScreen::OpenWinPopup))
        .AddTo(disp);
}

void GameScreen::Start() {
    // Goes through the event, so other subscribers hear it too; this screen's own handler was
    // added in Awake.
    if (_openStartPopupOnStart) EventManager::Invoke(PopupsEnum::OpenStartGame);
}

void GameScreen::OnDestroy() {
    // Handlers are bound to this object, so they are removed before the base class tears down.
    disp.Dispose();
    BaseScreen::OnDestroy();
}

void GameScreen::Settings() {
    SoundPlayer::PlaySoundFx("Click");
    OpenPopup<Popup>("SettingsPopup");
}

void GameScreen::OpenStartGame() {
    auto* screen = Instance();
    if (!screen) return;
    GameStartGate::Hold();
    // Play begins from the close callback: the gate is released first, then StartGame is raised,
    // so its listeners run with the release already made.
    screen->OpenPopup<Popup>("StartGamePopup", {}, [] {
        GameStartGate::Release();
        EventManager::Invoke(GameStatesEM::StartGame);
    });
}

void GameScreen::OpenLosePopup() {
    if (auto* screen = Instance()) screen->OpenPopup<LosePopup>("LosePopup", {}, {}, true);
}

// The reward is captured by value because the popup opens a frame later, when the referenced one
// may be gone.
void GameScreen::OpenWinPopup(const CurrencyReward& reward) {
    if (auto* screen = Instance())
        screen->OpenPopup<WinPopup>(
            "WinPopup", [reward](WinPopup* popup) { popup->Initialize(reward); }, {}, true);
}

void GameScreen::Pause() {
    SoundPlayer::PlaySoundFx("Click");
    EventManager::Invoke(MainEnumEvent::Pause);
    // The background does not close it: only resume and restart start the game again.
    OpenPopup<PausePopup>("PausePopup", {}, {}, true);
}

} // namespace game
