/*
 * Checks which contact callbacks the physics world sends, to which objects, and in what order. The
 * scenes are built with the fixture's helpers, and ContactLog components turn the callbacks into
 * strings. A test changes the scene, advances it with Steps, then compares the logs, so the number
 * of steps between two changes decides how many stay events are expected. The first group puts a
 * hand trigger under a kinematic body and lets a ball in and out of it; the second drops or places
 * solid bodies and also reads the copied collision data.
 */
#include "physics_fixture.h"

namespace engine::test {
namespace {

class TriggerTest : public PhysicsTest {
protected:
    // A kinematic unit with a hand trigger below it, and a dynamic ball (no gravity) that can be
    // placed in or out of the trigger.
    TriggerTest() {
        unit = Object("Unit", Vec3(0));
        Body(unit, true);
        hand = Object("Hand", Vec3(0), unit);
        // The hand has no Rigidbody of its own, so its collider belongs to the unit's body. With
        // radius 1 here and 0.25 on the ball, the two overlap while their centres are less than
        // 1.25 apart: the ball is in at x = 0.5 and out at x = 2 or 5.
        trigger = Sphere(hand, 1, true);
        handLog = hand->AddComponent<ContactLog>();
        unitLog = unit->AddComponent<ContactLog>();
        ball = Object("Ball", Vec3(5, 0, 0));
        ballBody = Body(ball);
        ballBody->SetUseGravity(false);
        Sphere(ball, 0.25f);
        ballLog = ball->AddComponent<ContactLog>();
    }
    // Moves the ball at one go through its body. The tests expect the enter or exit this causes
    // from the next step.
    void PlaceBall(const Vec3& p) { ballBody->SetPosition(p); }

    GameObject *unit, *hand, *ball;
    SphereCollider* trigger;
    Rigidbody* ballBody;
    ContactLog *handLog, *unitLog, *ballLog;
};

TEST_F(TriggerTest, OneEnterStaysEachStepOneExitWhenTheBodyLeaves) {
    Steps(2);
    EXPECT_TRUE(handLog->events.empty());
    PlaceBall(Vec3(0.5f, 0, 0));
    // Three steps inside give one enter and two stays. The first of the two steps after the ball
    // has left gives the exit, and the second must add nothing.
    Steps(3);
    PlaceBall(Vec3(5, 0, 0));
    Steps(2);
    std::vector<std::string> expected{"TriggerEnter:Ball", "TriggerStay:Ball", "TriggerStay:Ball",
                                      "TriggerExit:Ball"};
    EXPECT_EQ(handLog->events, expected);
    EXPECT_EQ(ballLog->events, (std::vector<std::string>{"TriggerEnter:Hand", "TriggerStay:Hand",
                                                         "TriggerStay:Hand", "TriggerExit:Hand"}));
    // The trigger is part of the unit's body: the body's object hears it too.
    EXPECT_EQ(unitLog->events, expected);
}

TEST_F(TriggerTest, DisablingTheTriggerWhileOverlappingGivesOneExitAndEnablingAnEnter) {
    PlaceBall(Vec3(0.5f, 0, 0));
    Steps(2);
    trigger->SetEnabled(false);
    EXPECT_EQ(handLog->Count("TriggerExit:Ball"), 1); // at once
    EXPECT_EQ(ballLog->Count("TriggerExit:Hand"), 1);
    // The exit came from SetEnabled itself, so these steps must not report it a second time. The
    // single stay is from the second step before the disabling.
    Steps(2);
    EXPECT_EQ(handLog->Count("TriggerExit:Ball"), 1);
    EXPECT_EQ(handLog->Count("TriggerStay:Ball"), 1);
    // The ball has not moved, yet the overlap counts as new: a second enter, with no further exit.
    trigger->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(handLog->Count("TriggerEnter:Ball"), 2);
    EXPECT_EQ(handLog->Count("TriggerExit:Ball"), 1);
}

TEST_F(TriggerTest, DestroyingTheOtherObjectGivesTheTriggerAnExit) {
    PlaceBall(Vec3(0.5f, 0, 0));
    Steps(2);
    world.Destroy(ball); // at the end of the next frame, after its step
    // The ball still exists during this step, which adds the second stay; its removal at the end
    // of the frame then adds the exit as the last event.
    Steps(1);
    EXPECT_EQ(handLog->events.back(), "TriggerExit:Ball");
    Steps(2);
    EXPECT_EQ(handLog->events.size(), 4u); // enter, stay, stay, exit
}

TEST_F(TriggerTest, ATriggerGrownAtRunTimeMeetsWhatItNowReaches) {
    PlaceBall(Vec3(2, 0, 0));
    Steps(2);
    EXPECT_TRUE(handLog->events.empty());
    // Neither object moves here, so the new radius alone must make the pair meet. The ball's near
    // side is at 2 - 0.25 = 1.75, which is beyond radius 1, within 2 and beyond 0.5 again.
    trigger->SetRadius(2);
    Steps(1);
    EXPECT_EQ(handLog->events, std::vector<std::string>{"TriggerEnter:Ball"});
    trigger->SetRadius(0.5f);
    Steps(1);
    EXPECT_EQ(handLog->Count("TriggerExit:Ball"), 1);
}

TEST_F(TriggerTest, AMovingKinematicTriggerMeetsStaticAndKinematicColliders) {
    GameObject* post = Object("Post", Vec3(10, 0, 0)); // a unit capsule without a body
    post->AddComponent<CapsuleCollider>();
    GameObject* other = Object("OtherUnit", Vec3(-10, 0, 0));
    Body(other, true);
    other->AddComponent<CapsuleCollider>();
    // Moving the unit takes the hand and its trigger along. The jumps go from 0 to 10 and then to
    // -10, past the ball at x = 5, yet no ball event is expected: what lies between two positions
    // does not count.
    unit->transform().SetPosition(Vec3(10, 0, 0));
    Steps(1);
    unit->transform().SetPosition(Vec3(-10, 0, 0));
    Steps(1);
    // One step both leaves the post and reaches the other unit, and the exit is expected before
    // the enter.
    EXPECT_EQ(handLog->events, (std::vector<std::string>{"TriggerEnter:Post", "TriggerExit:Post",
                                                         "TriggerEnter:OtherUnit"}));
}

TEST_F(TriggerTest, StaticTriggersDoNotMeetStaticColliders) {
    GameObject* zone = Object("Zone", Vec3(20, 0, 0));
    Sphere(zone, 1, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    // The wall has the same centre as the zone, so the overlap is certain. Neither has a body, and
    // that alone must keep the log empty.
    Box(Object("Wall", Vec3(20, 0, 0)), Vec3(1));
    Steps(2);
    EXPECT_TRUE(zoneLog->events.empty());
}

TEST_F(TriggerTest, IgnoredLayersDoNotMeet) {
    int ragdoll = LayerMask::NameToLayer("Ragdoll"), detector = LayerMask::NameToLayer("Detector");
    // The test rests on the project's layer settings. Were this pair allowed to collide, the empty
    // log below would be the wrong expectation, so it stops here.
    ASSERT_FALSE(PhysicsSettings::LayersCollide(ragdoll, detector));
    hand->SetLayer(detector);
    ball->SetLayer(ragdoll);
    PlaceBall(Vec3(0.5f, 0, 0));
    Steps(2);
    EXPECT_TRUE(handLog->events.empty());
    ball->SetLayer(0); // takes effect at the next step
    Steps(1);
    EXPECT_EQ(handLog->events, std::vector<std::string>{"TriggerEnter:Ball"});
}

class CollisionTest : public PhysicsTest {};

TEST_F(CollisionTest, AFallingBoxReportsItsLandingToBothSides) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    GameObject* box = Object("Box", Vec3(0, 2, 0));
    Body(box);
    Box(box, Vec3(1));
    auto* boxLog = box->AddComponent<ContactLog>();
    // 60 steps are 1.2 s, while the fall takes about 0.55 s, so the box has landed and come to
    // rest by the end.
    Steps(60);

    // An enter and at least one stay. The assertion also guards the front() calls below, which are
    // undefined on an empty vector.
    ASSERT_GE(boxLog->events.size(), 2u);
    EXPECT_EQ(boxLog->events.front(), "CollisionEnter:Ground");
    EXPECT_EQ(boxLog->Count("CollisionEnter:Ground"), 1);
    EXPECT_EQ(boxLog->Count("CollisionExit:Ground"), 0);
    EXPECT_EQ(groundLog->Count("CollisionEnter:Box"), 1);

    // Falling 1.5 m: about 5.4 m/s at the landing; the ground rises towards the box.
    const Collision& landing = boxLog->collisions.front();
    // The sign shows the order of subtraction: the other side's velocity minus the receiver's,
    // here 0 - (-5.4). The ground's copy of the same landing has the opposite sign.
    EXPECT_NEAR(landing.relativeVelocity.y, 5.4f, 0.5f);
    EXPECT_EQ(landing.thisCollider->gameObject().Name(), "Box");
    // The ground has no Rigidbody, so the box's collision names none on the other side.
    EXPECT_EQ(landing.rigidbody, nullptr);
    const ContactPoint& point = boxLog->firstContacts.front();
    // The normal points from the other collider towards the receiver: up for the box, down for the
    // ground.
    EXPECT_NEAR(point.normal.y, 1, 1e-3f);
    EXPECT_NEAR(point.point.y, 0, 0.05f);
    EXPECT_EQ(&point.otherCollider->gameObject(), ground);
    const Collision& groundSide = groundLog->collisions.front();
    EXPECT_NEAR(groundSide.relativeVelocity.y, -5.4f, 0.5f);
    EXPECT_NEAR(groundLog->firstContacts.front().normal.y, -1, 1e-3f);
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.02f);

    // Lifting the box away ends the contact.
    box->GetComponent<Rigidbody>()->SetPosition(Vec3(0, 5, 0));
    Steps(1);
    EXPECT_EQ(boxLog->Count("CollisionExit:Ground"), 1);
    EXPECT_EQ(groundLog->Count("CollisionExit:Box"), 1);
}

TEST_F(CollisionTest, KinematicAndStaticCollidersDoNotCollideWithEachOther) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    // The underside is at 0.5 - 0.5 = 0, exactly on the floor's top, so the two touch from the
    // start without the pair being reported.
    GameObject* unit = Object("Unit", Vec3(0, 0.5f, 0));
    Body(unit, true);
    Box(unit, Vec3(1));
    Steps(3);
    EXPECT_TRUE(groundLog->events.empty());
}

TEST_F(CollisionTest, BouncinessOfTheMaterialsSendsTheBallBackUp) {
    PhysicsMaterial rubber(0.6f, 1.f);
    Ground()->GetComponent<Collider>()->SetMaterial(&rubber);
    GameObject* ball = Object("Ball", Vec3(0, 3, 0));
    Rigidbody* body = Body(ball);
    Sphere(ball, 0.5f)->SetMaterial(&rubber);
    float highest = 0;
    bool landed = false;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        // An upward velocity first appears after the bounce. Without this flag the starting height
        // of 3 would be taken as the highest point and the test could not fail.
        landed = landed || body->Velocity().y > 0;
        if (landed) highest = std::max(highest, ball->transform().Position().y);
    }
    EXPECT_GT(highest, 2.f); // most of the 3 m comes back
}

} // namespace
} // namespace engine::test
