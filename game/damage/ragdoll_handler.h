// The ragdoll rig configurator: each bone's physics (BonePhysics, found through its Bone), the
// physical parameters per bone type (RagdollBodyParameters, the "Ragdoll Params" asset), and
// RagdollHandler, which applies those parameters and switches bones between animated
// (kinematic) and physical.
#pragma once
#include "engine/assets/asset.h"
#include "engine/core/component.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
class PhysicsMaterial;
} // namespace engine

namespace game {

class RagdollHandler;

enum class BoneType : int32_t {
    Pelvis = 0,
    LeftHips = 1,
    LeftKnee = 2,
    LeftFoot = 3,
    RightHips = 4,
    RightKnee = 5,
    RightFoot = 6,
    LeftArm = 7,
    LeftElbow = 8,
    RightArm = 9,
    RightElbow = 10,
    MiddleSpine = 11,
    Head = 12,
};

struct LimitSettings {
    MA_TYPE(LimitSettings)
    float limit = 0;
    float bounciness = 0;
    float contactDistance = 0;
    engine::SoftJointLimit Get() const { return {limit, bounciness, contactDistance}; }
};

struct RagdollBoneParameters {
    MA_TYPE(RagdollBoneParameters)
    BoneType type = BoneType::Pelvis;
    float mass = 3.125f;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    engine::Ref<engine::PhysicsMaterial> physicsMaterial;
    LimitSettings lowTwist;
    LimitSettings highTwist;
    LimitSettings swing1;
    LimitSettings swing2;
};

// A new asset holds one default entry per bone with physics (the two feet have none).
class RagdollBodyParameters final : public engine::Asset {
    MA_TYPE(RagdollBodyParameters)
    RagdollBodyParameters();
    // The first entry of that type, or null.
    const RagdollBoneParameters* Find(BoneType type) const;

    std::vector<RagdollBoneParameters> data;
};

class BonePhysics final : public engine::Behaviour {
    MA_TYPE(BonePhysics)

    // References left empty in content are those on this object (the handler: above it).
    void Awake() override;
    // Records the body's constraint flags.
    void Start() override;

    RagdollHandler* MainHandler() const { return mainHandler.Get(); }
    engine::Rigidbody* Body() const { return attachedRigidbody.Get(); }
    engine::CharacterJoint* Joint() const { return attachedJoint.Get(); }
    engine::Collider* GetCollider() const { return _collider.Get(); }

    engine::Ref<RagdollHandler> mainHandler;
    BoneType ragdollType = BoneType::Pelvis;
    engine::Ref<engine::Rigidbody> attachedRigidbody;
    engine::Ref<engine::CharacterJoint> attachedJoint;
    engine::RigidbodyConstraints constraints = engine::RigidbodyConstraints::None;

private:
    void Resolve();
    engine::Ref<engine::Collider> _collider;
};

class Bone final : public engine::Behaviour {
    MA_TYPE(Bone)

    void Awake() override;
    // The BonePhysics on this object or below it.
    BonePhysics* Physics() const;

private:
    mutable engine::Ref<BonePhysics> _physics;
};

class RagdollHandler final : public engine::Behaviour {
    MA_TYPE(RagdollHandler)

    // Applies the authored parameters (if any) once every bone is set up.
    void Start() override;

    void ActivateAll();
    void DeactivateAll();
    // The listed types physical, every other bone with a body kinematic.
    void ActivateAny(const std::vector<BoneType>& types);
    // Every bone physical; the listed types keep their recorded constraints, the others turn
    // no more (rotation frozen).
    void ActivateAnyRotate(const std::vector<BoneType>& types);
    // Per bone, the first entry of its type: body mass, drag, angular drag and gravity, the
    // collider's material, the joint's limits. Bones of a type without an entry are left alone.
    void SetParameters(RagdollBodyParameters* parameters);

    const std::vector<engine::Ref<Bone>>& Bones() const { return bones; }
    const RagdollBodyParameters* Parameters() const { return _parameters.Get(); }

    engine::Ref<engine::Rigidbody> mainRigidbody;
    std::vector<engine::Ref<Bone>> bones;

private:
    template <class F>
    void ForEachBody(F&& f);
    engine::Ref<RagdollBodyParameters> _parameters;
};

} // namespace game
