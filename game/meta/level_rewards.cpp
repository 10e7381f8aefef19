/*
 * Pays the player for kills and wins while the component is enabled. Kills arrive as changes of a
 * tracked variable's added total and are paid by the difference from the last total seen; wins
 * arrive as an event. Both are paid through CurrencyReward.
 */
#include "game/meta/level_rewards.h"

#include "game/audio/sound_player.h"

#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"
#include "game/meta/currency.h"
#include "game/meta/game_upgrades.h"
#include "game/meta/reward.h"
#include "game/meta/shop_item.h"
#include "game/meta/variable_tracker.h"

namespace game {

MA_REGISTER(LevelRewards, engine::Behaviour)

void LevelRewards::Reflect(engine::reflect::TypeBuilder<LevelRewards>& t) {
    t.Field("_currency", &LevelRewards::_currency)
        .Field("_coinsPerKill", &LevelRewards::_coinsPerKill)
        .Field("_coinsPerWin", &LevelRewards::_coinsPerWin)
        .Field("_coinsPerWinUpgrade", &LevelRewards::_coinsPerWinUpgrade);
}

void LevelRewards::OnEnable() {
    // Kills counted before this point form the baseline, so enabling the component does not pay
    // for them again.
    _killsSeen = VariableTracker::GetDataAnyWay(KillsKey).AddIntValue;
    VariableTracker::DataChange.Subscribe(
        engine::Delegate<void(const VariableData&)>::Bind(this, &LevelRewards::OnVariableChange));
    EventManager::Add(GameStatesEM::OnWin, EventManager::Callback::Bind(this, &LevelRewards::OnWin))
        .AddTo(_disposal);
}

void LevelRewards::OnDisable() {
    VariableTracker::DataChange.Unsubscribe(
        engine::Delegate<void(const VariableData&)>::Bind(this, &LevelRewards::OnVariableChange));
    _disposal.Dispose();
}

int32_t LevelRewards::WinCoins() const {
    return _coinsPerWin + CoinsPerWinUpgrade::BonusOf(_coinsPerWinUpgrade.Get());
}

void LevelRewards::OnWin() {
    CurrencyReward(_currency.Get(), WinCoins()).TakeReward();
    VariableTracker::AddValue(LevelsWonKey, 1);
}

void LevelRewards::OnVariableChange(const VariableData& data) {
    if (data.Key != KillsKey) return;
    // The total may grow by more than one: from 10 to 13 with 5 coins per kill pays 15.
    int32_t kills = data.AddIntValue - _killsSeen;
    // Moved before the early return, so that a total that dropped becomes the new baseline and
    // later kills are paid from there.
    _killsSeen = data.AddIntValue;
    if (kills <= 0) return;
    CurrencyReward(_currency.Get(), kills * _coinsPerKill).TakeReward();
    if (_coinsPerKill > 0) SoundPlayer::PlaySoundFx("Coins");
}

} // namespace game
