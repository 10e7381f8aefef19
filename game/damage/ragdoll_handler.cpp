/*
 * Switches the bodies of a ragdoll between kinematic and physical and writes authored physical
 * values onto them. The handler walks its list of bones, reaches each one's BonePhysics through
 * Bone, and from there the body, collider and joint. Parameters are matched to bones by BoneType.
 * The constraint flags that BonePhysics records in its Start are what the switches later write
 * back, so switching belongs after that Start.
 */
#include "game/damage/ragdoll_handler.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_material.h"

#include <algorithm>

namespace game {

MA_REGISTER(LimitSettings, engine::reflect::NoBase)
MA_REGISTER(RagdollBoneParameters, engine::reflect::NoBase)
MA_REGISTER(RagdollBodyParameters, engine::Asset)
MA_REGISTER(BonePhysics, engine::Behaviour)
MA_REGISTER(Bone, engine::Behaviour)
MA_REGISTER(RagdollHandler, engine::Behaviour)
MA_ENUM(BoneType, {"Pelvis", BoneType::Pelvis}, {"LeftHips", BoneType::LeftHips},
        {"LeftKnee", BoneType::LeftKnee}, {"LeftFoot", BoneType::LeftFoot},
        {"RightHips", BoneType::RightHips}, {"RightKnee", BoneType::RightKnee},
        {"RightFoot", BoneType::RightFoot}, {"LeftArm", BoneType::LeftArm},
        {"LeftElbow", BoneType::LeftElbow}, {"RightArm", BoneType::RightArm},
        {"RightElbow", BoneType::RightElbow}, {"MiddleSpine", BoneType::MiddleSpine},
        {"Head", BoneType::Head})

void LimitSettings::Reflect(engine::reflect::TypeBuilder<LimitSettings>& t) {
    t.Field("limit", &LimitSettings::limit)
        .Field("bounciness", &LimitSettings::bounciness)
        .Field("contactDistance", &LimitSettings::contactDistance);
}

void RagdollBoneParameters::Reflect(engine::reflect::TypeBuilder<RagdollBoneParameters>& t) {
    t.Field("type", &RagdollBoneParameters::type)
        .Field("mass", &RagdollBoneParameters::mass)
        .Field("drag", &RagdollBoneParameters::drag)
        .Field("angularDrag", &RagdollBoneParameters::angularDrag)
        .Field("useGravity", &RagdollBoneParameters::useGravity)
        .Field("physicsMaterial", &RagdollBoneParameters::physicsMaterial)
        .Field("lowTwist", &RagdollBoneParameters::lowTwist)
        .Field("highTwist", &RagdollBoneParameters::highTwist)
        .Field("swing1", &RagdollBoneParameters::swing1)
        .Field("swing2", &RagdollBoneParameters::swing2);
}

void RagdollBodyParameters::Reflect(engine::reflect::TypeBuilder<RagdollBodyParameters>& t) {
    t.Field("data", &RagdollBodyParameters::data);
}

void BonePhysics::Reflect(engine::reflect::TypeBuilder<BonePhysics>& t) {
    // The constraints member is not listed, because Start reads it from the body rather than from
    // content.
    t.Field("mainHandler", &BonePhysics::mainHandler)
        .Field("ragdollType", &BonePhysics::ragdollType)
        .Field("attachedRigidbody", &BonePhysics::attachedRigidbody)
        .Field("attachedJoint", &BonePhysics::attachedJoint)
        .Field("_collider", &BonePhysics::_collider);
}

void Bone::Reflect(engine::reflect::TypeBuilder<Bone>& t) { t.Field("Physics", &Bone::_physics); }

void RagdollHandler::Reflect(engine::reflect::TypeBuilder<RagdollHandler>& t) {
    // Only the two switches without parameters are offered by name; those that take a list of
    // types are called from code.
    t.Field("mainRigidbody", &RagdollHandler::mainRigidbody)
        .Field("bones", &RagdollHandler::bones)
        .Field("_parameters", &RagdollHandler::_parameters)
        .Method("ActivateAll", &RagdollHandler::ActivateAll)
        .Method("DeactivateAll", &RagdollHandler::DeactivateAll);
}

RagdollBodyParameters::RagdollBodyParameters() {
    for (BoneType type :
         {BoneType::Pelvis, BoneType::LeftHips, BoneType::LeftKnee, BoneType::RightHips,
          BoneType::RightKnee, BoneType::LeftArm, BoneType::LeftElbow, BoneType::RightArm,
          BoneType::RightElbow, BoneType::MiddleSpine, BoneType::Head}) {
        RagdollBoneParameters entry;
        entry.type = type;
        data.push_back(entry);
    }
}

// The pointer leads into `data` and holds only until that vector changes; SetParameters uses it at
// once and keeps none.
const RagdollBoneParameters* RagdollBodyParameters::Find(BoneType type) const {
    auto it = std::find_if(data.begin(), data.end(), [type](auto& e) { return e.type == type; });
    return it == data.end() ? nullptr : &*it;
}

// ---------------------------------------------------------------- bones

void BonePhysics::Resolve() {
    // Each search runs only for an empty reference, so authored ones win. A part that isn't found
    // stays null, and the handler tests for that before using it.
    if (!mainHandler) mainHandler.Reset(gameObject().GetComponentInParent<RagdollHandler>());
    if (!attachedRigidbody) attachedRigidbody.Reset(GetComponent<engine::Rigidbody>());
    if (!attachedJoint) attachedJoint.Reset(GetComponent<engine::CharacterJoint>());
    if (!_collider) _collider.Reset(GetComponent<engine::Collider>());
}

void BonePhysics::Awake() { Resolve(); }

void BonePhysics::Start() {
    // Must run before ActivateAnyRotate first overwrites the body's flags, since this copy is then
    // the only record of them. Without a body the value stays None.
    if (engine::Rigidbody* body = Body()) constraints = body->Constraints();
}

void Bone::Awake() { Physics(); }

BonePhysics* Bone::Physics() const {
    // Searched on first use, so the handler gets an answer even from a bone that has not woken
    // yet. A failed search isn't remembered and runs again on the next call.
    if (!_physics) _physics.Reset(GetComponentInChildren<BonePhysics>(true));
    return _physics.Get();
}

// ---------------------------------------------------------------- handler

void RagdollHandler::Start() {
    if (RagdollBodyParameters* parameters = _parameters.Get()) SetParameters(parameters);
}

// Calls f for each listed bone that has both a BonePhysics and a body; empty or destroyed entries
// are passed over, so the switches need no null checks of their own.
template <class F>
void RagdollHandler::ForEachBody(F&& f) {
    for (auto& ref : bones) {
        Bone* bone = ref.Get();
        BonePhysics* physics = bone ? bone->Physics() : nullptr;
        if (physics && physics->Body()) f(*physics, *physics->Body());
    }
}

void RagdollHandler::ActivateAll() {
    ForEachBody([](BonePhysics& bone, engine::Rigidbody& body) {
        body.SetIsKinematic(false);
        // Undoes the frozen rotation that an earlier ActivateAnyRotate may have left on the body.
        body.SetConstraints(bone.constraints);
    });
}

void RagdollHandler::DeactivateAll() {
    ForEachBody([](BonePhysics& bone, engine::Rigidbody& body) {
        body.SetIsKinematic(true);
        // Restored here as well, so that a later ActivateAny, which writes no constraints, starts
        // from the recorded ones.
        body.SetConstraints(bone.constraints);
    });
}

// Types are matched exactly, without regard to the hierarchy: with only LeftArm listed, LeftElbow
// becomes kinematic. An empty list makes every body kinematic. Constraints stay as the last switch
// left them.
void RagdollHandler::ActivateAny(const std::vector<BoneType>& types) {
    ForEachBody([&](BonePhysics& bone, engine::Rigidbody& body) {
        bool listed = std::find(types.begin(), types.end(), bone.ragdollType) != types.end();
        body.SetIsKinematic(!listed);
    });
}

void RagdollHandler::ActivateAnyRotate(const std::vector<BoneType>& types) {
    ForEachBody([&](BonePhysics& bone, engine::Rigidbody& body) {
        bool listed = std::find(types.begin(), types.end(), bone.ragdollType) != types.end();
        body.SetIsKinematic(false);
        // FreezeRotation replaces the recorded flags instead of joining them. With only Head
        // listed, the head gets its own flags back and all other bodies get FreezeRotation alone.
        body.SetConstraints(listed ? bone.constraints
                                   : engine::RigidbodyConstraints::FreezeRotation);
    });
}

void RagdollHandler::SetParameters(RagdollBodyParameters* parameters) {
    _parameters.Reset(parameters);
    // Null clears the stored reference but leaves the values already written to the bones.
    if (!parameters) return;
    // Does not go through ForEachBody, which skips bones without a body: such a bone can still
    // have a collider or a joint to set.
    for (auto& ref : bones) {
        Bone* bone = ref.Get();
        BonePhysics* physics = bone ? bone->Physics() : nullptr;
        const RagdollBoneParameters* entry =
            physics ? parameters->Find(physics->ragdollType) : nullptr;
        if (!entry) continue;
        if (engine::Rigidbody* body = physics->Body()) {
            body->SetMass(entry->mass);
            body->SetDrag(entry->drag);
            body->SetAngularDrag(entry->angularDrag);
            body->SetUseGravity(entry->useGravity);
        }
        // An entry without a material passes null here; the collider's former material is not
        // kept.
        if (engine::Collider* collider = physics->GetCollider())
            collider->SetMaterial(entry->physicsMaterial.Get());
        if (engine::CharacterJoint* joint = physics->Joint()) {
            // All four limits are overwritten together, so one left unauthored in the entry
            // reaches the joint as zeros rather than keeping the joint's own value.
            joint->SetSwing1Limit(entry->swing1.Get());
            joint->SetSwing2Limit(entry->swing2.Get());
            joint->SetLowTwistLimit(entry->lowTwist.Get());
            joint->SetHighTwistLimit(entry->highTwist.Get());
        }
    }
}

} // namespace game
