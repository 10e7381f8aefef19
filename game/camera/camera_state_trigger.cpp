/*
 * Turns one named event into one camera change. The subscription lasts from enable to disable, and
 * the manager is looked up when the event fires, not when the trigger subscribes.
 */
#include "game/camera/camera_state_trigger.h"

#include "game/camera/camera_animator.h"
#include "game/camera/camera_manager.h"
#include "game/camera/camera_state.h"
#include "game/camera/camera_state_switcher.h"
#include "game/events/event_manager.h"

namespace game {

MA_REGISTER(CameraStateTrigger, engine::Behaviour)

void CameraStateTrigger::Reflect(engine::reflect::TypeBuilder<CameraStateTrigger>& t) {
    t.Field("_event", &CameraStateTrigger::_event)
        .Field("_state", &CameraStateTrigger::_state)
        .Field("_animation", &CameraStateTrigger::_animation);
}

void CameraStateTrigger::OnEnable() {
    if (_event.empty()) return;
    EventManager::Add(_event, EventManager::Callback::Bind(this, &CameraStateTrigger::Trigger))
        .AddTo(_subscription);
}

void CameraStateTrigger::OnDisable() { _subscription.Dispose(); }

void CameraStateTrigger::Trigger() {
    CameraManager* manager = CameraManager::Instance();
    if (!manager) return;
    // A named animation wins over _state. The return is taken even when the manager has no
    // animator, so the state is never a fallback for it.
    if (!_animation.empty()) {
        if (CameraAnimator* animator = manager->Animator()) animator->PlayAnimation(_animation);
        return;
    }
    if (CameraStateSwitcher* switcher = manager->States()) switcher->TryChangeState(_state.Get());
}

} // namespace game
