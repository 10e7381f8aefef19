/*
 * Awake takes a snapshot of the bones' local pose and leaves the physics off. From then on
 * SetIsRagdollActive flips the bodies and colliders together and raises the matching event, and
 * Reload uses it before putting the snapshot back. Parts are held through Refs that are checked at
 * each use, so one that has gone is skipped. Setup refills the lists without touching the
 * snapshot.
 */
#include "game/units/ragdoll.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace game {

MA_REGISTER(Ragdoll, engine::Behaviour)

void Ragdoll::SetCenterBody(engine::Rigidbody* body) { _centerBody.Reset(body); }

void Ragdoll::Reflect(engine::reflect::TypeBuilder<Ragdoll>& t) {
    t.Field("_rbs", &Ragdoll::_rbs)
        .Field("_centerBody", &Ragdoll::_centerBody)
        .Field("_colliders", &Ragdoll::_colliders)
        .Field("_onEnableRagdoll", &Ragdoll::_onEnableRagdoll)
        .Field("_onDisableRagdoll", &Ragdoll::_onDisableRagdoll)
        .Method("EnableRagdoll", &Ragdoll::EnableRagdoll)
        .Method("Setup", &Ragdoll::Setup)
        .Method("Reload", &Ragdoll::Reload);
}

// Content may leave the lists out: a skeleton then ragdolls with everything it holds.
void Ragdoll::Awake() {
    // One filled list is enough to skip the search: with bodies authored and no colliders, the
    // collider list stays empty.
    if (_rbs.empty() && _colliders.empty()) Setup();
    _bonesInfo.clear();
    Record(transform());
    SetIsRagdollActive(false);
}

// Goes depth first from this object's own transform, so Reload also resets the local placement of
// the ragdoll's root, not just of its limbs.
void Ragdoll::Record(engine::Transform& bone) {
    _bonesInfo.push_back(
        {engine::Ref<engine::Transform>(&bone), bone.LocalPosition(), bone.LocalRotation()});
    for (engine::Transform* child : bone.Children()) Record(*child);
}

void Ragdoll::Setup() {
    _rbs.clear();
    _colliders.clear();
    for (auto* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
        _rbs.emplace_back(body);
    for (auto* collider : gameObject().GetComponentsInChildren<engine::Collider>(true))
        _colliders.emplace_back(collider);
}

// There is no check for an unchanged state: the event is raised on every call, so Awake and Reload
// raise the disable event even when the ragdoll was already off.
void Ragdoll::SetIsRagdollActive(bool active) {
    _isActive = active;
    for (auto& ref : _rbs)
        if (engine::Rigidbody* body = ref.Get()) body->SetIsKinematic(!active);
    for (auto& ref : _colliders)
        if (engine::Collider* collider = ref.Get()) collider->SetEnabled(active);
    (active ? _onEnableRagdoll : _onDisableRagdoll).Invoke();
}

void Ragdoll::Reload() {
    // The bodies turn kinematic first, so that the simulation does not go on driving the bones
    // away from the pose restored below.
    SetIsRagdollActive(false);
    for (auto& info : _bonesInfo) {
        if (engine::Transform* bone = info.Bone.Get()) {
            bone->SetLocalPosition(info.StartLocalPosition);
            bone->SetLocalRotation(info.StartLocalRotation);
        }
    }
}

} // namespace game
