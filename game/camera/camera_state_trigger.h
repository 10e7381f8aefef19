// CameraStateTrigger: on an event of the level loop (by key, e.g. "Win"), makes a camera state
// current or plays a camera animation. Several can sit on the rig, one per event.
//   {"$type": "CameraStateTrigger", "_event": "Win", "_state": {"asset":
//   "Resources/Camera/Win.json"}}
//   {"$type": "CameraStateTrigger", "_event": "Win", "_animation": "WinOrbit"}
#pragma once
#include "game/events/dispose_container.h"

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"

#include <string>

namespace game {

class CameraState;

class CameraStateTrigger : public engine::Behaviour {
    MA_TYPE(CameraStateTrigger)

    void OnEnable() override;
    void OnDisable() override;

private:
    void Trigger();

    std::string _event;
    engine::Ref<CameraState> _state; // made current when no animation is named
    std::string _animation;          // a state of the rig's animator
    EventDisposal _subscription;
};

} // namespace game
