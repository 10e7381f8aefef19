// The popups that close a level: the win popup shows the coins earned and leads to the next
// level (or restarts), the lose popup restarts. Either may choose by itself after an exit time
// of real seconds, which runs while the game is paused.
#pragma once
#include "game/flow/levels_manager.h"
#include "game/meta/reward.h"
#include "game/ui/popup.h"

#include "engine/ui/text.h"

namespace game {

class WinPopup final : public Popup {
    MA_TYPE(WinPopup)

    static constexpr const char* LEVEL_NUMBER_KEY = LevelsManager::LEVEL_NUMBER_KEY;

    // Shows the reward's count and starts the exit timer if there is one.
    void Initialize(const CurrencyReward& reward);
    void NextLevel();
    void RestartLevel();
    const CurrencyReward& Reward() const { return _reward; }

protected:
    void OnAwake() override {}
    void OnStart() override {}

private:
    // Once either action ran, further presses do nothing: a double tap must not advance two
    // levels or reload twice.
    bool TakeChoice();
    void StopExitTimer();

    bool _needExitTime = false;
    float _exitTime = 2.f;
    engine::Ref<engine::ui::Text> _cointsCount;
    CurrencyReward _reward;
    engine::TaskHandle _exitTimer;
    bool _chosen = false;
};

class LosePopup final : public Popup {
    MA_TYPE(LosePopup)

    void RestartLevel();

protected:
    void OnAwake() override {}
    void OnStart() override;

private:
    bool _needExitTime = false;
    float _exitTime = 2.f;
    engine::TaskHandle _exitTimer;
    bool _chosen = false;
};

// The exit timer of both: real seconds, then the action.
engine::Task WaitRealSeconds(float seconds, std::function<void()> action);

} // namespace game
