/*
 * Makes the scene actions available to content by binding their authored fields by name, and
 * carries out their effect when Fire is called. References to scene objects are resolved at the
 * moment of firing, so a target that is unset or already gone is skipped instead of dereferenced.
 * The actions share no state; RandomPositionAction alone prepares itself earlier, in Start.
 */
#include "game/utilities/scene_actions.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"

#include <algorithm>

namespace game {

MA_REGISTER(SetActiveAction, ActionBase)
MA_REGISTER(DestroySceneObjectAction, ActionBase)
MA_REGISTER(DestroySceneObjectsAction, ActionBase)
MA_REGISTER(SpawnTemplateAction, ActionBase)
MA_REGISTER(RandomPositionAction, ActionBase)
MA_REGISTER(QueueAnimationAction, ActionBase)
MA_REGISTER(SendAuthoredEventAction, ActionBase)
MA_REGISTER(DebugAction, ActionBase)

void SetActiveAction::Reflect(engine::reflect::TypeBuilder<SetActiveAction>& t) {
    t.Field("_sceneObject", &SetActiveAction::_sceneObject)
        .Field("_value", &SetActiveAction::_value);
}
void DestroySceneObjectAction::Reflect(engine::reflect::TypeBuilder<DestroySceneObjectAction>& t) {
    t.Field("_sceneObject", &DestroySceneObjectAction::_sceneObject);
}
void DestroySceneObjectsAction::Reflect(
    engine::reflect::TypeBuilder<DestroySceneObjectsAction>& t) {
    t.Field("_sceneObjects", &DestroySceneObjectsAction::_sceneObjects);
}
void SpawnTemplateAction::Reflect(engine::reflect::TypeBuilder<SpawnTemplateAction>& t) {
    t.Field("_template", &SpawnTemplateAction::_template)
        .Field("_attachToSelf", &SpawnTemplateAction::_attachToSelf)
        .Field("IsTemporary", &SpawnTemplateAction::IsTemporary)
        .Field("TemporaryLifespan", &SpawnTemplateAction::TemporaryLifespan);
}
void RandomPositionAction::Reflect(engine::reflect::TypeBuilder<RandomPositionAction>& t) {
    t.Field("_target", &RandomPositionAction::_target)
        .Field("_positionMin", &RandomPositionAction::_positionMin)
        .Field("_positionMax", &RandomPositionAction::_positionMax);
}
void QueueAnimationAction::Reflect(engine::reflect::TypeBuilder<QueueAnimationAction>& t) {
    t.Field("_animation", &QueueAnimationAction::_animation)
        .Field("_animationName", &QueueAnimationAction::_animationName);
}
void SendAuthoredEventAction::Reflect(engine::reflect::TypeBuilder<SendAuthoredEventAction>& t) {
    t.Field("_onFire", &SendAuthoredEventAction::_onFire);
}
void DebugAction::Reflect(engine::reflect::TypeBuilder<DebugAction>&) {}

void SetActiveAction::Fire() {
    if (engine::GameObject* object = _sceneObject.Get()) object->SetActive(_value);
}

void DestroySceneObjectAction::Fire() {
    if (engine::GameObject* object = _sceneObject.Get()) engine::Destroy(object);
}

void DestroySceneObjectsAction::Fire() {
    // Entries are resolved one at a time, so an empty one does not keep the rest from being
    // destroyed.
    for (const auto& ref : _sceneObjects)
        if (engine::GameObject* object = ref.Get()) engine::Destroy(object);
}

void SpawnTemplateAction::Fire() {
    engine::GameObject* clone =
        engine::Instantiate(_template.Get(), transform().Position(), transform().Rotation());
    if (!clone) return; // Instantiate has said what was missing
    // A negative lifespan counts as 0: -2 gives max(-2, 0) = 0, while the default of 1 leaves the
    // clone one second. The countdown does not depend on whether the clone is attached below.
    if (IsTemporary) engine::Destroy(clone, std::max(TemporaryLifespan, 0.f));
    // The clone already stands at its world placement, so `true` keeps it there while the parent
    // changes.
    if (_attachToSelf) clone->transform().SetParent(&transform(), true);
}

// An authored target is left alone. Until this has run, an empty target stays empty, and a Fire
// that comes earlier does nothing.
void RandomPositionAction::Start() {
    if (!_target) _target.Reset(&gameObject());
}

void RandomPositionAction::Fire() {
    engine::GameObject* target = _target.Get();
    if (!target) return;
    // The axes are drawn independently, so positions fill a whole box rather than the line between
    // its corners: with the default (0, 0, 0) and (1, 1, 1), a result such as (0.2, 0.9, 0.5) is
    // possible. The position is relative to the target's parent, so moving that parent moves the
    // box.
    target->transform().SetLocalPosition({engine::Random::Range(_positionMin.x, _positionMax.x),
                                          engine::Random::Range(_positionMin.y, _positionMax.y),
                                          engine::Random::Range(_positionMin.z, _positionMax.z)});
}

// A missing player is logged with this object's path so that it can be found in the scene. The
// clip name is passed on without a check here.
void QueueAnimationAction::Fire() {
    if (engine::Animation* animation = _animation.Get())
        animation->CrossFadeQueued(_animationName);
    else
        engine::Log::Error("QueueAnimationAction on '{}': _animation is not set",
                           transform().Path());
}

void DebugAction::Fire() { engine::Log::Info("Action is firing on {}", transform().Path()); }

} // namespace game
