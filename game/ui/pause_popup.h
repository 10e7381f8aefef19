// The pause popup, opened by the HUD's pause button with the game stopped: resume starts the
// game again, home restarts the level.
#pragma once
#include "game/events/dispose_container.h"
#include "game/ui/popup.h"

namespace game {

class PausePopup final : public Popup {
    MA_TYPE(PausePopup)

    void Resume();
    void Home();

protected:
    void OnAwake() override {}
    void OnStart() override;

private:
    bool _chosen = false; // one choice per popup: a double tap must not unpause and pause again
};

// Hears MainEnumEvent.Pause, which toggles the pause: stops game time (time scale 0) or starts
// it again. A restart always starts it again, so a level never loads paused.
class GamePause final : public engine::Behaviour {
    MA_TYPE(GamePause)

    void Awake() override;
    void OnDestroy() override;

    void Toggle();
    void Resume();
    bool IsPaused() const { return _paused; }

private:
    EventDisposal _disposal;
    bool _paused = false;
};

} // namespace game
