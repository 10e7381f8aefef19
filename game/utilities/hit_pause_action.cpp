#include "game/utilities/hit_pause_action.h"

#include "engine/core/time.h"

namespace game {

MA_REGISTER(HitPauseAction, ActionBase)

void HitPauseAction::Reflect(engine::reflect::TypeBuilder<HitPauseAction>& t) {
    t.Field("_framesToPause", &HitPauseAction::_framesToPause);
}

// Zero frames pause for none: the time scale is not touched, so it can never stay at 0.
void HitPauseAction::Fire() {
    if (_framesToPause <= 0) return;
    engine::Time::SetTimeScale(0);
    _framesLeft = _framesToPause;
}

void HitPauseAction::Update() {
    if (_framesLeft <= 0) return;
    if (--_framesLeft == 0) Resume();
}

void HitPauseAction::OnDisable() {
    if (_framesLeft > 0) {
        _framesLeft = 0;
        Resume();
    }
}

void HitPauseAction::Resume() { engine::Time::SetTimeScale(1); }

} // namespace game
