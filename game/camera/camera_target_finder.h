// CameraTargetFinder: hands the rig its target. While the manager has no live target it looks
// for the active object with the target tag (the hero's is "Player") in the loaded scenes; when
// it finds one it makes it the target and the look target of the follow states that look at
// something, and starts the view again from the first state, as a new level begins, with the
// intro animation when one is named. When the target has a damageable (the hero has), its death
// raises CameraEM.StartShake, which shakes the camera.
#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"

#include <string>

namespace engine {
class GameObject;
}

namespace game {

class CameraManager;
class Damageable;

class CameraTargetFinder : public engine::Behaviour {
    MA_TYPE(CameraTargetFinder)

    // Looks now; true when a target was found and bound.
    bool TryBind();

    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::GameObject* FindTagged() const;
    void Bind(CameraManager& manager, engine::GameObject& target);
    void WatchDeathOf(engine::GameObject& target);
    void OnTargetDied();

    std::string _targetTag = "Player";
    std::string _introAnimation; // a state of the rig's animator, played on each new target
    engine::Ref<Damageable> _watched;
};

} // namespace game
