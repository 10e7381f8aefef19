/*
 * Tests how rigid bodies move: by position, force, impulse, gravity and contact, under
 * constraints, and as compound bodies whose colliders sit on child objects. A test sets up a body,
 * applies a change, steps the world by 0.02 s at a time and compares the result with values worked
 * out from mass and time. Some also check what has to be true before the next step, such as which
 * body a collider belongs to. The last one runs a pile of crates in two separate worlds to check
 * that the results repeat exactly.
 */
#include "physics_fixture.h"

namespace engine::test {
namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    // A capsule unit standing on the ground.
    Rigidbody* Unit(const Vec3& position, bool kinematic) {
        GameObject* o = Object("Unit", position);
        Rigidbody* body = Body(o, kinematic);
        // With rotation frozen the capsule cannot topple, and the raised centre below puts the
        // object's origin under its middle, at the feet.
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->SetCenter(Vec3(0, 1, 0));
        return body;
    }
};

// Moving a unit by setting its body's position every fixed step, as the movement controller does.
class SetPositionEachStep : public RigidbodyTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SetPositionEachStep, MovesAtTheExpectedSpeedOverStaticGround) {
    Ground();
    Rigidbody* body = Unit(Vec3(0), GetParam());
    Steps(10); // settle on the ground
    const float speed = 5, dt = 0.02f;
    // Taken after settling, so that the small drop onto the ground does not count in the height
    // comparison.
    Vec3 start = body->Position();
    for (int i = 0; i < 50; ++i) {
        // Each step adds 5 * 0.02 = 0.1 to where the body really is, not to a planned path.
        // Anything lost to friction or contact would therefore add up and show in the 5 m total.
        body->SetPosition(body->Position() + Vec3(1, 0, 0) * speed * dt);
        Steps(1);
    }
    Vec3 end = body->transform().Position();
    EXPECT_NEAR(end.x - start.x, speed * 50 * dt, 1e-3f);
    EXPECT_NEAR(end.y, start.y, 0.02f);
    EXPECT_NEAR(end.z, start.z, 1e-3f);
    // Setting the position is a jump, not a motion: the body must not take on the 5 m/s at which
    // it is being moved.
    EXPECT_LT(glm::length(body->Velocity()), 0.5f); // not thrown by the ground
}

INSTANTIATE_TEST_SUITE_P(Bodies, SetPositionEachStep, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "Kinematic" : "Dynamic"; });

struct Push {
    const char* name;
    ForceMode mode;
    Vec3 amount;
    Vec3 expectedVelocity; // for a mass of 2, after one step
};
void PrintTo(const Push& c, std::ostream* os) { *os << c.name; }

class PushTest : public RigidbodyTest, public ::testing::WithParamInterface<Push> {};

TEST_P(PushTest, GivesTheExpectedVelocityChange) {
    GameObject* o = Object("Crate", Vec3(0, 10, 0));
    Rigidbody* body = Body(o);
    body->SetMass(2);
    // One step of gravity would add about -0.2 to the y velocity, far more than the tolerance.
    body->SetUseGravity(false);
    Box(o, Vec3(1));
    body->AddForce(GetParam().amount, GetParam().mode);
    Steps(1);
    Vec3 v = body->Velocity();
    Vec3 expected = GetParam().expectedVelocity;
    EXPECT_NEAR(v.x, expected.x, 1e-4f);
    EXPECT_NEAR(v.y, expected.y, 1e-4f);
    EXPECT_NEAR(v.z, expected.z, 1e-4f);
}

// Impulse and Force are divided by the mass, so an impulse of (6, 0, -2) on mass 2 gives (3, 0,
// -1). VelocityChange and Acceleration ignore it. Force and Acceleration act over the step's time:
// 50 * 0.02 = 1.
INSTANTIATE_TEST_SUITE_P(
    Modes, PushTest,
    ::testing::Values(
        Push{"Impulse", ForceMode::Impulse, Vec3(6, 0, -2), Vec3(3, 0, -1)},
        Push{"VelocityChange", ForceMode::VelocityChange, Vec3(6, 0, 0), Vec3(6, 0, 0)},
        Push{"Force", ForceMode::Force, Vec3(100, 0, 0), Vec3(1, 0, 0)}, // 100 / 2 * 0.02
        Push{"Acceleration", ForceMode::Acceleration, Vec3(0, 50, 0), Vec3(0, 1, 0)}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(RigidbodyTest, ImpulseRightAfterLeavingKinematicCounts) {
    GameObject* o = Object("Bone", Vec3(0, 10, 0));
    Rigidbody* body = Body(o, true);
    body->SetUseGravity(false);
    Sphere(o, 0.2f);
    Steps(1);
    // No step lies between this and the impulse, so the change to dynamic must take effect at once
    // or the impulse would be lost.
    body->SetIsKinematic(false);
    body->AddImpulse(Vec3(0, 0, 3)); // mass 1
    Steps(1);
    EXPECT_NEAR(body->Velocity().z, 3, 1e-4f);
    EXPECT_NEAR(o->transform().Position().z, 3 * 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, FallsUnderGravityUnlessTold) {
    Rigidbody* falling = Body(Object("Falling", Vec3(0, 50, 0)));
    Rigidbody* floating = Body(Object("Floating", Vec3(5, 50, 0)));
    floating->SetUseGravity(false);
    // 50 steps are one second, so the speed is 9.81 and the drop about 5 m, to y = 45. Neither
    // body has a collider.
    Steps(50);
    EXPECT_NEAR(falling->Velocity().y, -9.81f, 0.01f);
    EXPECT_LT(falling->transform().Position().y, 46.f);
    EXPECT_EQ(floating->transform().Position(), Vec3(5, 50, 0));
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
    GameObject* o = Object("Crate", Vec3(0, 10, 0));
    Rigidbody* body = Body(o);
    Box(o, Vec3(1));
    body->SetConstraints(RigidbodyConstraints::FreezePositionY |
                         RigidbodyConstraints::FreezeRotation);
    // At mass 1 this gives 1 m/s along x, or 0.2 m in 10 steps. The y part, the pull of gravity
    // and the spin set below must all be cancelled by the constraints.
    body->AddImpulse(Vec3(1, 1, 0));
    body->SetAngularVelocity(Vec3(0, 5, 0));
    Steps(10);
    EXPECT_NEAR(o->transform().Position().y, 10, 1e-5f);
    EXPECT_GT(o->transform().Position().x, 0.1f);
    EXPECT_NEAR(math::Angle(o->transform().Rotation(), math::Identity()), 0, 1e-3f);
}

TEST_F(RigidbodyTest, ChildCollidersAreOneBodyCentredOnTheirMass) {
    Ground();
    GameObject* root = Object("Dumbbell", Vec3(0, 3, 0));
    Rigidbody* body = Body(root);
    Box(Object("Left", Vec3(-1, 3, 0), root), Vec3(1));
    Box(Object("Right", Vec3(1, 3, 0), root), Vec3(1));
    // Read before any step: two equal boxes at x = -1 and 1 balance at the root, which has no
    // collider itself.
    EXPECT_NEAR(glm::length(body->WorldCenterOfMass() - Vec3(0, 3, 0)), 0, 1e-4f);
    Steps(100);
    // It lands flat, both ends on the ground, and the children follow their body.
    EXPECT_NEAR(root->transform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(root->transform().Find("Left")->Position().x, -1, 0.05f);
    EXPECT_NEAR(root->transform().Find("Right")->Position().y, 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, CollidersBelongToTheNearestBodyAboveThem) {
    GameObject* crate = Object("Crate", Vec3(0, 10, 0));
    Box(crate, Vec3(1));
    Steps(5);
    EXPECT_EQ(crate->transform().Position().y, 10.f); // static without a body
    // Added after the collider, which must join the new body at once; the check below runs without
    // a step.
    Rigidbody* body = Body(crate);
    EXPECT_EQ(crate->GetComponent<Collider>()->AttachedRigidbody(), body);
    Steps(5);
    EXPECT_LT(crate->transform().Position().y, 10.f);

    // A static collider moved under the body becomes one of its parts.
    GameObject* lid = Object("Lid", Vec3(20, 0, 0));
    BoxCollider* lidBox = Box(lid, Vec3(1, 0.2f, 1));
    lid->transform().SetParent(&crate->transform(), false);
    // The crate's top is 0.5 above its centre and the lid is 0.2 thick, so the lid spans 0.5 to
    // 0.7 and rests on it. The ray from above therefore meets the lid first.
    lid->transform().SetLocalPosition(Vec3(0, 0.6f, 0));
    Steps(1);
    EXPECT_EQ(lidBox->AttachedRigidbody(), body);
    RaycastHit hit;
    ASSERT_TRUE(
        Physics().Raycast(crate->transform().Position() + Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, lidBox);
    EXPECT_EQ(hit.rigidbody, body);

    // Without the body they are static again, where they were.
    world.DestroyImmediate(body);
    Vec3 at = crate->transform().Position();
    Steps(5);
    EXPECT_EQ(crate->transform().Position(), at);
    EXPECT_EQ(lidBox->AttachedRigidbody(), nullptr);
    ASSERT_TRUE(Physics().Raycast(at + Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, lidBox);
}

TEST_F(RigidbodyTest, AKinematicBodyMovedByItsTransformPushesDynamicBodies) {
    Ground();
    GameObject* pusher = Object("Pusher", Vec3(-2, 0.5f, 0));
    Body(pusher, true);
    Box(pusher, Vec3(1));
    GameObject* crate = Object("Crate", Vec3(0, 0.5f, 0));
    Body(crate);
    Box(crate, Vec3(1));
    Steps(5);
    for (int i = 0; i < 50; ++i) {
        // The pusher's front face starts at -1.5 and the crate's rear face at -0.5, so contact
        // comes after 25 steps. After 50 the pusher is at x = 0 with its face at 0.5, which puts
        // the crate's centre at 1 or beyond.
        pusher->transform().Translate(Vec3(0.04f, 0, 0)); // 2 m/s
        Steps(1);
    }
    // The velocity of a kinematic body follows from the move of its transform: 0.04 / 0.02 = 2.
    EXPECT_NEAR(pusher->GetComponent<Rigidbody>()->Velocity().x, 2, 1e-3f);
    EXPECT_GT(crate->transform().Position().x, 1.f); // shoved ahead
}

TEST_F(RigidbodyTest, TheSameSceneGivesTheSamePositions) {
    auto run = [] {
        // Each run has a world of its own, apart from the fixture's, so nothing from the first can
        // influence the second.
        World w(std::make_unique<VirtualClock>(0.02));
        GameObject* ground = w.CreateObject("Ground");
        ground->transform().SetPosition(Vec3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->SetSize(Vec3(50, 1, 50));
        std::vector<Transform*> crates;
        for (int i = 0; i < 12; ++i) {
            GameObject* o = w.CreateObject("Crate" + std::to_string(i));
            // The offsets and the tilts below make the crates knock against each other as they
            // fall, so that differences in the order of solving would show in the end positions.
            o->transform().SetPosition(Vec3(0.3f * (i % 3), 1.f + 1.1f * i, 0.2f * (i % 2)));
            o->transform().SetEulerAngles(Vec3(10.f * i, 5.f * i, 0));
            o->AddComponent<Rigidbody>();
            o->AddComponent<BoxCollider>();
            crates.push_back(&o->transform());
        }
        w.RunFrames(200);
        std::vector<Vec3> positions;
        // Copied out as values because the transforms go when `w` is destroyed at the end of the
        // run.
        for (Transform* t : crates) positions.push_back(t->Position());
        return positions;
    };
    std::vector<Vec3> first = run();
    // Compared exactly, without a tolerance: the smallest difference in a single crate fails the
    // test.
    EXPECT_EQ(first, run());
}

} // namespace
} // namespace engine::test
