/*
 * Searches the loaded scenes for a tagged object while the manager has no target, and wires what
 * it finds into the camera. LateUpdate calls TryBind, which passes the result of FindTagged to
 * Bind; Bind sets the target, moves the death subscription over to it and restarts the view. After
 * that the search rests until the manager reports no target again.
 */
#include "game/camera/camera_target_finder.h"

#include "game/camera/camera_animator.h"
#include "game/camera/camera_events.h"
#include "game/camera/camera_manager.h"
#include "game/camera/camera_state.h"
#include "game/camera/camera_state_switcher.h"
#include "game/damage/damageable.h"
#include "game/events/event_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

#include <vector>

namespace game {

MA_REGISTER(CameraTargetFinder, engine::Behaviour)

void CameraTargetFinder::Reflect(engine::reflect::TypeBuilder<CameraTargetFinder>& t) {
    t.Field("_targetTag", &CameraTargetFinder::_targetTag)
        .Field("_introAnimation", &CameraTargetFinder::_introAnimation);
}

namespace {

// Depth first, parent before children, so the first match in hierarchy order wins. An inactive
// object ends its whole branch, since nothing below it can be active in the hierarchy.
engine::GameObject* FindTaggedBelow(engine::GameObject& object, const std::string& tag) {
    if (!object.ActiveInHierarchy()) return nullptr;
    // An object already due for destruction is passed over, or the camera would bind to a target
    // about to vanish.
    if (object.CompareTag(tag) && !object.IsDestroyRequested()) return &object;
    for (engine::Transform* child : object.transform().Children())
        if (auto* found = FindTaggedBelow(child->gameObject(), tag)) return found;
    return nullptr;
}

} // namespace

void CameraTargetFinder::LateUpdate() {
    CameraManager* manager = CameraManager::Instance();
    if (manager && !manager->HasTarget()) TryBind();
}

bool CameraTargetFinder::TryBind() {
    CameraManager* manager = CameraManager::Instance();
    engine::GameObject* target = manager ? FindTagged() : nullptr;
    if (!target) return false;
    Bind(*manager, *target);
    return true;
}

engine::GameObject* CameraTargetFinder::FindTagged() const {
    engine::World& world = gameObject().GetWorld();
    for (size_t i = 0; i < world.SceneCount(); ++i)
        for (engine::GameObject* root : world.GetSceneAt(i)->RootObjects())
            if (auto* found = FindTaggedBelow(*root, _targetTag)) return found;
    return nullptr;
}

void CameraTargetFinder::Bind(CameraManager& manager, engine::GameObject& target) {
    manager.SetTarget(&target.transform());
    WatchDeathOf(target);
    CameraStateSwitcher* switcher = manager.States();
    if (!switcher) return;
    // SetLookTarget also switches lookAt on, so follow states authored without it are left out
    // here.
    for (const auto& state : switcher->States())
        if (auto* follow = dynamic_cast<FollowCameraState*>(state.Get()); follow && follow->lookAt)
            follow->SetLookTarget(&target.transform());
    // This puts the rig back at its starting pose, so it comes before the intro animation begins.
    switcher->ResetToFirstState();
    if (CameraAnimator* animator = manager.Animator(); animator && !_introAnimation.empty())
        animator->PlayAnimation(_introAnimation);
}

} // namespace game

namespace game {

void CameraTargetFinder::WatchDeathOf(engine::GameObject& target) {
    using Handler = engine::Signal<>::Handler;
    // The former target is let go first, so its death no longer shakes the camera.
    if (Damageable* old = _watched.Get())
        old->OnDeath.Unsubscribe(Handler::Bind(this, &CameraTargetFinder::OnTargetDied));
    // A target without a Damageable is still followed; it just has no death to watch.
    _watched = target.GetComponent<Damageable>();
    if (Damageable* damageable = _watched.Get())
        damageable->OnDeath.Subscribe(Handler::Bind(this, &CameraTargetFinder::OnTargetDied));
}

void CameraTargetFinder::OnDestroy() {
    // The damageable can outlive this component, so the handler bound to it is withdrawn here.
    if (Damageable* damageable = _watched.Get())
        damageable->OnDeath.Unsubscribe(
            engine::Signal<>::Handler::Bind(this, &CameraTargetFinder::OnTargetDied));
}

void CameraTargetFinder::OnTargetDied() { EventManager::Invoke(CameraEM::StartShake); }

} // namespace game
