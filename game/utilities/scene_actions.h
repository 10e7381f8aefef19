// Actions on scene objects: activate, destroy, spawn from a template, move to a random place,
// queue a clip, invoke an authored event list, write a debug line.
#pragma once
#include "game/utilities/action_base.h"

#include "engine/anim/animation.h"
#include "engine/assets/template.h"
#include "engine/core/math.h"
#include "engine/reflect/event_list.h"

#include <string>
#include <vector>

namespace game {

class SetActiveAction : public ActionBase {
    MA_TYPE(SetActiveAction)
    void Fire() override;

    engine::Ref<engine::GameObject> _sceneObject;
    bool _value = true;
};

class DestroySceneObjectAction : public ActionBase {
    MA_TYPE(DestroySceneObjectAction)
    void Fire() override;

    engine::Ref<engine::GameObject> _sceneObject;
};

class DestroySceneObjectsAction : public ActionBase {
    MA_TYPE(DestroySceneObjectsAction)
    void Fire() override;

    std::vector<engine::Ref<engine::GameObject>> _sceneObjects;
};

// Clones `_template` at this object's world placement, without a parent; a temporary clone is
// destroyed after TemporaryLifespan seconds; with `_attachToSelf` it becomes a child of this
// object, keeping its world placement.
class SpawnTemplateAction : public ActionBase {
    MA_TYPE(SpawnTemplateAction)
    void Fire() override;

    engine::Ref<engine::Template> _template;
    bool _attachToSelf = false;
    bool IsTemporary = false;
    float TemporaryLifespan = 1;
};

// Puts `_target` at a random local position between `_positionMin` and `_positionMax` (both
// ends included). An empty target becomes this object on its first frame.
class RandomPositionAction : public ActionBase {
    MA_TYPE(RandomPositionAction)
    void Fire() override;

    engine::Ref<engine::GameObject> _target;
    engine::Vec3 _positionMin{0, 0, 0};
    engine::Vec3 _positionMax{1, 1, 1};

protected:
    void Start() override;
};

// Queues a cross-fade to the named clip of a clip-list player, to start when the clip now
// playing ends.
class QueueAnimationAction : public ActionBase {
    MA_TYPE(QueueAnimationAction)
    void Fire() override;

    engine::Ref<engine::Animation> _animation;
    std::string _animationName;
};

class SendAuthoredEventAction : public ActionBase {
    MA_TYPE(SendAuthoredEventAction)
    void Fire() override { _onFire.Invoke(); }

    engine::EventList _onFire;
};

// Writes "Action is firing on <path of this object>".
class DebugAction : public ActionBase {
    MA_TYPE(DebugAction)
    void Fire() override;
};

} // namespace game
