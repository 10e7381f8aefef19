#include "game/flow/game_states_manager.h"

#include "game/audio/sound_player.h"
#include "game/audio/vibration.h"
#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"
#include "game/flow/game_config.h"
#include "game/flow/in_game_earned_currency.h"
#include "game/flow/levels_manager.h"
#include "game/meta/reward.h"

#include "engine/core/log.h"

namespace game {

MA_REGISTER(GameStatesManager, engine::Behaviour)

void GameStatesManager::Reflect(engine::reflect::TypeBuilder<GameStatesManager>& t) {
    t.Method("NextLevel", &GameStatesManager::NextLevel)
        .Method("Restart", &GameStatesManager::Restart);
}

void GameStatesManager::Init(LevelsManager* levelsManager, InGameEarnedCurrency* currency) {
    _levelsManager = levelsManager;
    _earned = currency;
    using Callback = EventManager::Callback;
    EventManager::Add(MainEnumEvent::NextLevel, Callback::Bind(this, &GameStatesManager::NextLevel))
        .AddTo(_disposal);
    EventManager::Add(MainEnumEvent::Restart, Callback::Bind(this, &GameStatesManager::Restart))
        .AddTo(_disposal);
    EventManager::Add(MainEnumEvent::Win, Callback::Bind(this, &GameStatesManager::LevelWin))
        .AddTo(_disposal);
    EventManager::Add(MainEnumEvent::Fail, Callback::Bind(this, &GameStatesManager::LevelFail))
        .AddTo(_disposal);
    // What the player collects or spends in the start popup's hub (the daily reward, the
    // shop) is not what the level earned: the count starts again when play begins.
    EventManager::Add(GameStatesEM::StartGame, Callback::Bind(this, &GameStatesManager::OnPlay))
        .AddTo(_disposal);
    if (levelsManager)
        levelsManager->LevelLoaded.Subscribe(
            engine::Delegate<void()>::Bind(this, &GameStatesManager::OnLevelLoaded));
}

void GameStatesManager::OnDestroy() {
    _disposal.Dispose();
    if (auto* levels = _levelsManager.Get())
        levels->LevelLoaded.Unsubscribe(
            engine::Delegate<void()>::Bind(this, &GameStatesManager::OnLevelLoaded));
}

void GameStatesManager::NextLevel() {
    if (auto* levels = _levelsManager.Get()) levels->UnlockNextLevel();
    EventManager::Invoke(MainEnumEvent::Restart);
}

// Leaving a level drops its pending outcome: a popup asked for by the old level never opens
// over the next one.
void GameStatesManager::Restart() {
    CancelPendingPopup();
    if (auto* levels = _levelsManager.Get()) levels->LoadLevel();
}

void GameStatesManager::CancelPendingPopup() {
    StopTask(_pendingPopup);
    _pendingPopup = {};
}

// Only the first outcome of a level counts: a win after a loss (the last enemy dying while
// the hero's corpse sinks) or the reverse would open a second popup over the first.
bool GameStatesManager::TakeOutcome(const char* outcome) {
    if (_outcomeTaken) {
        engine::Log::Info("{} ignored: this level's outcome is already decided", outcome);
        return false;
    }
    _outcomeTaken = true;
    return true;
}

// A new level is ready (before its Level.Init): its outcome is open again, and the earned
// count starts from 0 so that the win popup shows what this level earned.
void GameStatesManager::OnLevelLoaded() {
    CancelPendingPopup(); // also when the level was loaded by something else than Restart
    _outcomeTaken = false;
    if (auto* earned = _earned.Get()) earned->ResetEarned();
}

void GameStatesManager::OnPlay() {
    if (auto* earned = _earned.Get()) earned->ResetEarned();
}

void GameStatesManager::LevelWin() {
    if (!TakeOutcome("Win")) return;
    EventManager::Invoke(GameStatesEM::OnWin);
    auto* delays = GameLoopDelaysConfig::InstanceOrNull();
    _pendingPopup = InvokeAtTime(delays ? delays->AfterWin : 0.f, [this] { LevelWinPopup(); });
}

void GameStatesManager::LevelWinPopup() {
    engine::Log::Info("LevelWinPopup");
    Vibration::VibratePeek();
    SoundPlayer::PlaySoundFx("Win");
    CurrencyReward reward = _earned ? _earned->GenerateReward() : CurrencyReward();
    EventManager::Invoke<CurrencyReward>(PopupsEnum::OpenWinPopup, reward);
}

void GameStatesManager::LevelFail() {
    if (!TakeOutcome("Fail")) return;
    EventManager::Invoke(GameStatesEM::OnFail);
    auto* delays = GameLoopDelaysConfig::InstanceOrNull();
    _pendingPopup = InvokeAtTime(delays ? delays->AfterLose : 0.f, [this] { LevelFailPopup(); });
}

void GameStatesManager::LevelFailPopup() {
    SoundPlayer::PlaySoundFx("Lose");
    EventManager::Invoke(PopupsEnum::OpenLosePopup);
}

} // namespace game
