// HitPauseAction: freezes game time for a few frame updates (a hit that lands hard). Its own
// updates keep running at time scale 0 and count the frames down; the update that reaches 0
// sets the time scale back to 1.
#pragma once
#include "game/utilities/action_base.h"

#include <cstdint>

namespace game {

class HitPauseAction : public ActionBase {
    MA_TYPE(HitPauseAction)
    void Fire() override;
    bool IsPausing() const { return _framesLeft > 0; }

    int32_t _framesToPause = 3;

protected:
    void Update() override;
    // A pause is never left behind: disabling or destroying the action mid-pause resumes time.
    void OnDisable() override;

private:
    void Resume();

    int32_t _framesLeft = 0;
};

} // namespace game
