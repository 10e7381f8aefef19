// Closes the level loop: hears the level's outcome and the player's choices as events, waits
// the configured delay after a win or a loss, asks for the popup, and turns next-level and
// restart into level loads.
#pragma once
#include "game/base/extended_behavior.h"
#include "game/events/dispose_container.h"

#include "engine/reflect/reflect.h"

namespace game {

class InGameEarnedCurrency;
class LevelsManager;

class GameStatesManager : public ExtendedBehavior {
    MA_TYPE(GameStatesManager)

    // Subscribes NextLevel, Restart, Win and Fail (in that order). Called once by GameContext.
    void Init(LevelsManager* levelsManager, InGameEarnedCurrency* currency);
    void OnDestroy() override;

    void NextLevel();
    void Restart();
    void LevelWin();
    void LevelWinPopup();
    void LevelFail();
    void LevelFailPopup();

private:
    bool TakeOutcome(const char* outcome);
    void CancelPendingPopup();
    void OnLevelLoaded();
    void OnPlay();

    engine::Ref<LevelsManager> _levelsManager;
    engine::Ref<InGameEarnedCurrency> _earned;
    EventDisposal _disposal;
    bool _outcomeTaken = false;
    engine::TaskHandle _pendingPopup; // the delay before this level's outcome popup
};

} // namespace game
