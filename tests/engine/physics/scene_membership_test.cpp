/*
 * Checks which rigid bodies the physics world keeps in Bullet: a kinematic body with no enabled
 * collider stays out, and enabling a collider puts it in. The tests count Bullet's objects, or
 * move a body while it is out and check that its pose carries over. The bone pointers stay null
 * until MakeBones runs, so a test that uses them calls it first.
 */
#include "physics_fixture.h"

namespace engine::test {
namespace {

// A ragdoll-like pair: a bone under an animated parent bone, joined, both kinematic with
// disabled colliders while "alive".
class SceneMembershipTest : public PhysicsTest {
protected:
    void MakeBones() {
        upper = Object("Upper", Vec3(0, 2, 0));
        lower = Object("Lower", Vec3(0, 1.4f, 0), upper);
        upperBody = Body(upper, true);
        lowerBody = Body(lower, true);
        upperBox = Box(upper, Vec3(0.2f, 0.5f, 0.2f));
        lowerBox = Box(lower, Vec3(0.2f, 0.5f, 0.2f));
        auto* joint = lower->AddComponent<CharacterJoint>();
        joint->SetConnectedBody(upperBody);
        // The anchor is local to the lower bone: 1.4 + 0.3 = 1.7, halfway between the two bones.
        joint->SetAnchor(Vec3(0, 0.3f, 0));
        upperBox->SetEnabled(false);
        lowerBox->SetEnabled(false);
        Steps(1);
    }
    GameObject *upper = nullptr, *lower = nullptr;
    Rigidbody *upperBody = nullptr, *lowerBody = nullptr;
    BoxCollider *upperBox = nullptr, *lowerBox = nullptr;
};

TEST_F(SceneMembershipTest, KinematicBonesWithoutEnabledCollidersAreOutOfBulletsWorld) {
    Ground();
    Steps(1);
    // Taken after a step as the baseline, so the later counts measure the bones alone.
    const int groundOnly = Physics().BulletObjectCount();
    MakeBones();
    EXPECT_EQ(Physics().BulletObjectCount(), groundOnly);
    upper->transform().SetPosition(Vec3(1, 2, 0)); // animated while out: no cost, no error
    Steps(3);
    EXPECT_EQ(Physics().BulletObjectCount(), groundOnly);

    upperBox->SetEnabled(true); // a collider puts its body back
    // Read without a step in between, so the change has to take effect inside SetEnabled.
    EXPECT_EQ(Physics().BulletObjectCount(), groundOnly + 1);
    upperBox->SetEnabled(false);
    EXPECT_EQ(Physics().BulletObjectCount(), groundOnly);
}

TEST_F(SceneMembershipTest, BonesSwitchedToPhysicsStartWhereTheirAnimationLeftThemAndHold) {
    Ground();
    MakeBones();
    upper->transform().SetPosition(Vec3(3, 2, 1)); // moved while out of the world
    Steps(2);
    for (Rigidbody* b : {upperBody, lowerBody}) b->SetIsKinematic(false);
    upperBox->SetEnabled(true);
    lowerBox->SetEnabled(true);
    Steps(1);
    EXPECT_NEAR(upper->transform().Position().x, 3.f, 0.05f);
    // Only the upper bone was moved, by (3, 0, 1); the lower one gets z = 1 as its child.
    EXPECT_NEAR(lower->transform().Position().z, 1.f, 0.05f);
    Steps(150); // the pair falls and lies on the ground, still joined
    Vec3 a = upper->transform().Position(), b = lower->transform().Position();
    EXPECT_LT(a.y, 0.5f);
    EXPECT_GT(b.y, 0.f);
    // 0.6 is the starting distance, 2 - 1.4; a broken joint would let it drift.
    EXPECT_NEAR(glm::length(a - b), 0.6f, 0.15f);
}

TEST_F(SceneMembershipTest, AKinematicAnchorWithoutAColliderStillHoldsADynamicBody) {
    GameObject* anchor = Object("Anchor", Vec3(0, 3, 0));
    Rigidbody* anchorBody = Body(anchor, true);
    GameObject* weight = Object("Weight", Vec3(0, 2, 0));
    Body(weight);
    Box(weight, Vec3(0.2f, 0.2f, 0.2f));
    auto* joint = weight->AddComponent<CharacterJoint>();
    joint->SetConnectedBody(anchorBody);
    // Local to the weight: 2 + 1 = 3, the anchor's own height, so the joint starts unstretched.
    joint->SetAnchor(Vec3(0, 1, 0));
    Steps(100);
    EXPECT_NEAR(weight->transform().Position().y, 2.f, 0.1f); // hangs, does not fall
}

TEST_F(SceneMembershipTest, AMoveAskedOfABodyOutOfTheWorldReachesItsObject) {
    GameObject* o = Object("Bone", Vec3(0, 1, 0));
    Rigidbody* body = Body(o, true);
    Steps(1);
    body->MovePosition(Vec3(2, 1, 0));
    Steps(1);
    EXPECT_EQ(o->transform().Position(), Vec3(2, 1, 0));
    EXPECT_EQ(body->Position(), Vec3(2, 1, 0));
}

} // namespace
} // namespace engine::test
