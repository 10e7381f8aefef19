/*
 * Tests character joints between capsule bones: that a chain holds together and comes to rest,
 * that it survives losing a bone, that twist stops at its limits, and that a joint without a body
 * is reported. Bone makes a body lying along X and Join ties a child to a parent at an anchor in
 * the child's own space. Bones are created in their joined pose before Join is called, and the
 * tests then step the world and read the transforms.
 */
#include "physics_fixture.h"

#include "engine/core/log.h"

#include <cmath>

namespace engine::test {
namespace {

class JointTest : public PhysicsTest {
protected:
    // A capsule bone along X of the given length, centred at `position`.
    Rigidbody* Bone(const std::string& name, const Vec3& position, float length) {
        GameObject* o = Object(name, position);
        Rigidbody* body = Body(o);
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->SetDirection(0);
        capsule->SetRadius(0.1f);
        capsule->SetHeight(length);
        return body;
    }
    // The joint component sits on the child and points to the parent. An anchor of minus half the
    // length is the child's end nearest the parent: for bones 0.8 long at x = 0 and 0.8 it lies at
    // x = 0.4, where the two meet. Limits are in degrees, and both swing axes get the same one.
    CharacterJoint* Join(Rigidbody* child, Rigidbody* parent, const Vec3& anchor, float lowTwist,
                         float highTwist, float swing) {
        auto* joint = child->gameObject().AddComponent<CharacterJoint>();
        joint->SetConnectedBody(parent);
        joint->SetAnchor(anchor);
        joint->SetLowTwistLimit({lowTwist});
        joint->SetHighTwistLimit({highTwist});
        joint->SetSwing1Limit({swing});
        joint->SetSwing2Limit({swing});
        return joint;
    }
};

TEST_F(JointTest, AFiveBoneChainFallsSettlesAndHoldsTogether) {
    Ground();
    const float length = 0.8f;
    std::vector<Rigidbody*> bones;
    for (int i = 0; i < 5; ++i) {
        bones.push_back(Bone("Bone" + std::to_string(i), Vec3(i * length, 2, 0), length));
        if (i > 0) Join(bones[i], bones[i - 1], Vec3(-length / 2, 0, 0), -20, 20, 30);
    }
    bones[2]->AddImpulse(Vec3(0, 0, 2)); // a push so that it does not land flat
    float highest = 0;
    // Declared outside the loop because reaching 400 is how the check below recognises a chain
    // that did not settle.
    int step = 0;
    for (; step < 400; ++step) {
        Steps(1);
        for (Rigidbody* b : bones) highest = std::max(highest, b->transform().Position().y);
        bool settled = true;
        for (Rigidbody* b : bones)
            settled = settled && b->Speed() < 0.1f && glm::length(b->AngularVelocity()) < 0.5f;
        // Falling from y = 2 to the floor takes about 0.6 s, or some 31 steps, so the first 50
        // steps are not taken for rest.
        if (step > 50 && settled) break;
    }
    EXPECT_LT(step, 400) << "the chain never settled";
    EXPECT_LT(highest, 2.05f); // nothing was thrown up
    for (size_t i = 0; i < bones.size(); ++i) {
        Vec3 p = bones[i]->transform().Position();
        // std::max(highest, NaN) keeps highest, so a broken position would slip past the height
        // check above; it is caught here.
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_LT(p.y, 0.3f) << "bone " << i << " lies on the ground";
        EXPECT_GT(p.y, 0.f);
        if (i == 0) continue;
        // Centres are one length apart when straight and slightly less when bent: a 30 degree bend
        // gives 0.8 * cos(15°), about 0.77, which is within the tolerance.
        float gap = glm::length(p - bones[i - 1]->transform().Position());
        EXPECT_NEAR(gap, length, 0.1f) << "joint " << i << " holds";
    }
}

TEST_F(JointTest, DestroyingAJoinedBoneLeavesTheRestSimulating) {
    Ground();
    Rigidbody* a = Bone("A", Vec3(0, 1, 0), 0.8f);
    Rigidbody* b = Bone("B", Vec3(0.8f, 1, 0), 0.8f);
    Rigidbody* c = Bone("C", Vec3(1.6f, 1, 0), 0.8f);
    Join(b, a, Vec3(-0.4f, 0, 0), -20, 20, 30);
    Join(c, b, Vec3(-0.4f, 0, 0), -20, 20, 30);
    Steps(5);
    // B has a joint to A and is itself the connected body of C's joint, so both kinds of link lose
    // an end. The pointer b must not be used after this.
    world.DestroyImmediate(&b->gameObject());
    Steps(100);
    EXPECT_LT(a->transform().Position().y, 0.2f);
    EXPECT_LT(c->transform().Position().y, 0.2f);
}

struct TwistCase {
    const char* name;
    float spin; // radians per second about the twist axis, kept up every step
    float expectedAngle;
};
// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const TwistCase& c, std::ostream* os) { *os << c.name; }

class TwistLimitTest : public JointTest, public ::testing::WithParamInterface<TwistCase> {};

TEST_P(TwistLimitTest, StopsAtTheLimitOnItsSide) {
    Rigidbody* parent = Bone("Parent", Vec3(0, 5, 0), 1);
    parent->SetIsKinematic(true);
    Rigidbody* child = Bone("Child", Vec3(1, 5, 0), 1);
    child->SetUseGravity(false);
    // The limits differ in size so that swapped or mirrored sides would show: 60 degrees one way
    // and 10 the other.
    Join(child, parent, Vec3(-0.5f, 0, 0), -10, 60, 30);
    for (int i = 0; i < 60; ++i) {
        // Set again before each step because the joint works against it. Unhindered, 3 rad/s for
        // 1.2 s would be 3.6 rad, about 206 degrees, far past either limit.
        child->SetAngularVelocity(Vec3(GetParam().spin, 0, 0));
        Steps(1);
    }
    Quat q = child->transform().Rotation();
    // For a turn about X, q.x is sin(angle / 2) and q.w is cos(angle / 2), so twice the arctangent
    // gives the signed angle.
    float twist = glm::degrees(2 * std::atan2(q.x, q.w));
    EXPECT_NEAR(twist, GetParam().expectedAngle, 5);
    EXPECT_NEAR(child->transform().Position().y, 5, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Sides, TwistLimitTest,
                         ::testing::Values(TwistCase{"Positive", 3, 60},
                                           TwistCase{"Negative", -3, -10}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(JointTest, AJointWithoutARigidbodyOnItsObjectSaysSo) {
    // Declared before the objects so that the message is captured whether it is written during the
    // set-up or in the step.
    LogCapture log;
    Rigidbody* parent = Bone("Parent", Vec3(0), 1);
    GameObject* loose = Object("Loose", Vec3(1, 0, 0));
    loose->AddComponent<CharacterJoint>()->SetConnectedBody(parent);
    Steps(1);
    EXPECT_TRUE(log.Contains("CharacterJoint on 'Loose': the object has no Rigidbody"));
}

} // namespace
} // namespace engine::test
