/*
 * Ties the pause popup to game time through events rather than direct calls. PausePopup raises
 * Pause or Restart, and GamePause, subscribed to both since Awake, changes the time scale. Pause
 * is a toggle, so PausePopup::Resume relies on the game being paused already.
 */
#include "game/ui/pause_popup.h"

#include "game/audio/sound_player.h"
#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"

#include "engine/core/time.h"

namespace game {

MA_REGISTER(PausePopup, game::Popup)
MA_REGISTER(GamePause, engine::Behaviour)

void PausePopup::Reflect(engine::reflect::TypeBuilder<PausePopup>& t) {
    t.Method("Resume", &PausePopup::Resume).Method("Home", &PausePopup::Home);
}

void PausePopup::OnStart() { SoundPlayer::PlaySoundFx("Click"); }

void PausePopup::Resume() {
    // exchange sets the flag and returns its old value, so the first choice passes and later ones
    // stop here.
    if (std::exchange(_chosen, true)) return;
    SoundPlayer::PlaySoundFx("Click");
    EventManager::Invoke(MainEnumEvent::Pause);
    Close();
}

void PausePopup::Home() {
    if (std::exchange(_chosen, true)) return;
    SoundPlayer::PlaySoundFx("Click");
    EventManager::Invoke(MainEnumEvent::Restart);
    Close();
}

void GamePause::Reflect(engine::reflect::TypeBuilder<GamePause>& t) {
    t.Method("Toggle", &GamePause::Toggle).Method("Resume", &GamePause::Resume);
}

void GamePause::Awake() {
    using Callback = EventManager::Callback;
    EventManager::Add(MainEnumEvent::Pause, Callback::Bind(this, &GamePause::Toggle))
        .AddTo(_disposal);
    EventManager::Add(MainEnumEvent::Restart, Callback::Bind(this, &GamePause::Resume))
        .AddTo(_disposal);
}

void GamePause::OnDestroy() {
    // Subscriptions go first, then time is started again, so destroying this object while paused
    // does not leave the time scale at 0.
    _disposal.Dispose();
    Resume();
}

void GamePause::Toggle() {
    _paused = !_paused;
    engine::Time::SetTimeScale(_paused ? 0.f : 1.f);
}

void GamePause::Resume() {
    // Leaves the time scale alone when not paused, so a restart does not overwrite a value set
    // elsewhere.
    if (!_paused) return;
    _paused = false;
    engine::Time::SetTimeScale(1.f);
}

} // namespace game
