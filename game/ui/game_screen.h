// GameScreen: the screen of the UI scene. It turns the popup events of the level loop into the
// start, lose and win popups, and offers the HUD's settings and pause buttons.
#pragma once
#include "game/events/dispose_container.h"
#include "game/ui/base_screen.h"

namespace game {

class CurrencyReward;

class GameScreen final : public BaseScreen {
    MA_TYPE(GameScreen)

    // The game screen created last; also the parent of popups that have none.
    static GameScreen* Instance() { return _instance.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Settings();
    void OpenStartGame();
    void OpenLosePopup();
    void OpenWinPopup(const CurrencyReward& reward);
    // The HUD's pause button: stops the game and opens the pause popup, whose resume and
    // restart actions start it again.
    void Pause();

private:
    EventDisposal disp;
    // Opens the start popup on the first frame: the hub the player sees before playing.
    bool _openStartPopupOnStart = false;
    static inline engine::Ref<GameScreen> _instance;
};

} // namespace game
