/*
 * Builds a small ragdoll rig in its own world and checks how the handler switches bodies between
 * kinematic and physical by bone type, and how it applies a parameter set to them. The fixture
 * assembles each bone, lists it in the handler and runs one frame; the tests then call the handler
 * and read the outcome straight from the bodies, joints and colliders. That first frame has to
 * come before any switching, because the constraints recorded in it are the ones later checks
 * expect back. The closing test looks at a fresh parameter set without a rig.
 */
#include "game/damage/ragdoll_handler.h"

#include "engine/core/game_object.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_material.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace game {
namespace {

using engine::RigidbodyConstraints;

// A rig of four bones under a handler: pelvis, a knee, an arm (bodies, colliders, joints) and
// a foot (no physics). The arm's body turns only about Y.
class RagdollHandlerTest : public ::testing::Test {
protected:
    RagdollHandlerTest() {
        engine::ResetStaticState();
        root = world.CreateObject("Unit");
        handler = root->AddComponent<RagdollHandler>();
        for (BoneType type :
             {BoneType::Pelvis, BoneType::LeftKnee, BoneType::RightArm, BoneType::LeftFoot}) {
            engine::GameObject* o = world.CreateObject("Bone", &root->transform());
            // The bone is put together while inactive and switched on once its type and physics
            // are in place, so nothing that runs on activation meets a half-built bone.
            o->SetActive(false);
            // The foot still goes into the handler's list, so every call on the handler also has
            // to cope with a bone that has no body.
            if (type != BoneType::LeftFoot) {
                auto* body = o->AddComponent<engine::Rigidbody>();
                // Bodies start kinematic, which is why a test can expect an unlisted bone to be
                // kinematic without deactivating it first.
                body->SetIsKinematic(true);
                if (type == BoneType::RightArm)
                    body->SetConstraints(RigidbodyConstraints::FreezeRotationX |
                                         RigidbodyConstraints::FreezeRotationZ);
                o->AddComponent<engine::BoxCollider>();
                o->AddComponent<engine::CharacterJoint>();
            }
            Bone* bone = o->AddComponent<Bone>();
            o->AddComponent<BonePhysics>()->ragdollType = type;
            o->SetActive(true);
            handler->bones.emplace_back(bone);
            bones[type] = o;
        }
        world.Frame(); // the bones record their constraints on their first frame
    }
    // A destructor's body runs before the members are destroyed, so static state is reset while
    // the world still exists.
    ~RagdollHandlerTest() override { engine::ResetStaticState(); }

    // Ask only for a type the constructor built: indexing the map with another one would insert a
    // null object. The loops below leave out the foot, which has no body.
    engine::Rigidbody* Body(BoneType type) {
        return bones[type]->GetComponent<engine::Rigidbody>();
    }

    engine::World world;
    engine::GameObject* root = nullptr;
    RagdollHandler* handler = nullptr;
    std::map<BoneType, engine::GameObject*> bones;
};

TEST_F(RagdollHandlerTest, BonesFindTheirPhysicsAndHandlerThemselves) {
    auto* physics = bones[BoneType::LeftKnee]->GetComponent<Bone>()->Physics();
    ASSERT_TRUE(physics);
    EXPECT_EQ(physics->MainHandler(), handler);
    EXPECT_EQ(physics->Body(), Body(BoneType::LeftKnee));
    EXPECT_TRUE(physics->Joint());
    EXPECT_TRUE(physics->GetCollider());
    // Nothing in the fixture sets this field; its value comes from the body, read during the first
    // frame.
    EXPECT_EQ(bones[BoneType::RightArm]->GetComponent<BonePhysics>()->constraints,
              RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
}

TEST_F(RagdollHandlerTest, ActivateAllAndDeactivateAllSwitchEveryBodyKeepingItsConstraints) {
    handler->ActivateAll();
    for (BoneType t : {BoneType::Pelvis, BoneType::LeftKnee, BoneType::RightArm})
        EXPECT_FALSE(Body(t)->IsKinematic());
    handler->DeactivateAll();
    for (BoneType t : {BoneType::Pelvis, BoneType::LeftKnee, BoneType::RightArm})
        EXPECT_TRUE(Body(t)->IsKinematic());
    // The arm is the one bone given constraints of its own, so it is the one that would show them
    // lost on the way to physical and back.
    EXPECT_EQ(Body(BoneType::RightArm)->Constraints(),
              RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
}

TEST_F(RagdollHandlerTest, ActivateAnyMakesOnlyTheListedTypesPhysical) {
    // The rig has no head: a listed type without a bone is passed over.
    handler->ActivateAny({BoneType::LeftKnee, BoneType::Head});
    EXPECT_FALSE(Body(BoneType::LeftKnee)->IsKinematic());
    EXPECT_TRUE(Body(BoneType::Pelvis)->IsKinematic());
    EXPECT_TRUE(Body(BoneType::RightArm)->IsKinematic());
}

TEST_F(RagdollHandlerTest, ActivateAnyRotateFreezesTheTurnOfEveryOtherBone) {
    handler->ActivateAnyRotate({BoneType::RightArm});
    // Unlike ActivateAny, this call makes the unlisted bodies physical too and holds them by their
    // constraints instead.
    for (BoneType t : {BoneType::Pelvis, BoneType::LeftKnee, BoneType::RightArm})
        EXPECT_FALSE(Body(t)->IsKinematic());
    EXPECT_EQ(static_cast<int>(Body(BoneType::Pelvis)->Constraints()), 112);
    EXPECT_EQ(static_cast<int>(Body(BoneType::LeftKnee)->Constraints()), 112);
    EXPECT_EQ(Body(BoneType::RightArm)->Constraints(),
              RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
}

TEST_F(RagdollHandlerTest, SetParametersTakesTheFirstEntryPerTypeAndLeavesOthersAlone) {
    auto material = std::make_shared<engine::PhysicsMaterial>(0.2f, 0.5f);
    RagdollBodyParameters parameters;
    // A new set starts with default entries, the pelvis among them. Clearing it leaves the pelvis
    // without an entry, which the last checks rely on.
    parameters.data.clear();
    RagdollBoneParameters knee;
    knee.type = BoneType::LeftKnee;
    knee.mass = 7;
    knee.drag = 0.5f;
    knee.angularDrag = 2;
    knee.useGravity = false;
    knee.physicsMaterial.Reset(material.get());
    knee.lowTwist.limit = -80;
    knee.highTwist.limit = 10;
    knee.swing1.limit = 15;
    knee.swing2.limit = 25;
    // A second knee entry differs only in its mass. With 7 first and 99 second, a body mass of 7
    // shows that the first match was used.
    RagdollBoneParameters second = knee;
    second.mass = 99;
    parameters.data = {knee, second};

    auto* pelvisJoint = bones[BoneType::Pelvis]->GetComponent<engine::CharacterJoint>();
    // The swing limit is noted before the call, so the later check needs no knowledge of the
    // joint's default.
    const float pelvisSwing = pelvisJoint->Swing1Limit().limit;
    handler->SetParameters(&parameters);

    engine::Rigidbody* body = Body(BoneType::LeftKnee);
    EXPECT_FLOAT_EQ(body->Mass(), 7);
    EXPECT_FLOAT_EQ(body->Drag(), 0.5f);
    EXPECT_FLOAT_EQ(body->AngularDrag(), 2);
    EXPECT_FALSE(body->UseGravity());
    EXPECT_EQ(bones[BoneType::LeftKnee]->GetComponent<engine::Collider>()->Material(),
              material.get());
    auto* joint = bones[BoneType::LeftKnee]->GetComponent<engine::CharacterJoint>();
    EXPECT_FLOAT_EQ(joint->LowTwistLimit().limit, -80);
    EXPECT_FLOAT_EQ(joint->HighTwistLimit().limit, 10);
    EXPECT_FLOAT_EQ(joint->Swing1Limit().limit, 15);
    EXPECT_FLOAT_EQ(joint->Swing2Limit().limit, 25);
    EXPECT_FLOAT_EQ(Body(BoneType::Pelvis)->Mass(), 1); // no entry: unchanged
    EXPECT_FLOAT_EQ(pelvisJoint->Swing1Limit().limit, pelvisSwing);
    // The handler gives back the very set it was passed, not a copy, so later changes to the set
    // show through it.
    EXPECT_EQ(handler->Parameters(), &parameters);
}

TEST(RagdollBodyParametersTest, ANewAssetHasOneDefaultEntryPerBoneWithPhysics) {
    RagdollBodyParameters parameters;
    ASSERT_EQ(parameters.data.size(), 11u);
    EXPECT_EQ(parameters.data.front().type, BoneType::Pelvis);
    EXPECT_EQ(parameters.data.back().type, BoneType::Head);
    // Find gives a null result for a type without an entry, so callers have to test it before use.
    EXPECT_FALSE(parameters.Find(BoneType::LeftFoot));
    EXPECT_FALSE(parameters.Find(BoneType::RightFoot));
    EXPECT_FLOAT_EQ(parameters.Find(BoneType::RightElbow)->mass, 3.125f);
}

} // namespace
} // namespace game
