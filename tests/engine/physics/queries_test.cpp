/*
 * Exercises ray casts, shape casts and overlap queries against small scenes whose distances can be
 * worked out by hand. Queries write into a buffer given by the caller and return how many entries
 * they filled, so results are read up to that count. Boxes are given by full size when built, so a
 * box of size 1 at 5 has its near face at 4.5. Most scenes are queried without a step first, so
 * new colliders have to be visible to queries at once.
 */
#include "physics_fixture.h"

#include <array>
#include <functional>

namespace engine::test {
namespace {

class QueriesTest : public PhysicsTest {
protected:
    // Shared by the casts of a test. Entries at or beyond the returned count are left over or
    // empty and must not be read.
    std::array<RaycastHit, 16> hits;

    // Names of the hit objects with their distances, in hit order.
    std::vector<std::pair<std::string, float>> Found(int count) const {
        std::vector<std::pair<std::string, float>> found;
        for (int i = 0; i < count; ++i)
            found.emplace_back(hits[i].collider->gameObject().Name(), hits[i].distance);
        return found;
    }
    // Searches by name, so a test need not rely on the order of the hits. The result points into
    // `hits`, so the next cast may overwrite it; it is null if the name is not among the first
    // `count`.
    const RaycastHit* HitOn(int count, const std::string& name) const {
        for (int i = 0; i < count; ++i)
            if (hits[i].collider->gameObject().Name() == name) return &hits[i];
        return nullptr;
    }
};

// A cast straight up from the origin, unlimited: what touches the shape where it starts and what
// lies above its circle counts; what stands beside it does not.
struct UpwardCast {
    const char* name;
    // Hides the different parameters of the sphere and box casts, so that one test body can run
    // both.
    std::function<int(PhysicsWorld&, std::span<RaycastHit>)> cast;
};
void PrintTo(const UpwardCast& c, std::ostream* os) { *os << c.name; }

class UpwardCastTest : public QueriesTest, public ::testing::WithParamInterface<UpwardCast> {};

TEST_P(UpwardCastTest, FindsStartOverlapAndFarAboveButNotBeside) {
    Box(Object("Inside", Vec3(0.3f, 0, 0)), Vec3(0.2f));    // within the start shape (reach 1)
    // Spans x from 0 to 1 and z from -0.3 to 0.7, which includes the axis of the cast. The top of
    // the sphere at (0, 1, 0) therefore meets its underside, the same as the box's flat top does.
    Box(Object("FarAbove", Vec3(0.5f, 40, 0.2f)), Vec3(1)); // over the shape's circle
    Box(Object("Beside", Vec3(3, 5, 0)), Vec3(1));          // outside the swept column
    Box(Object("Below", Vec3(0, -5, 0)), Vec3(1));          // behind the start

    int count = GetParam().cast(Physics(), hits);

    ASSERT_EQ(count, 2) << GetParam().name;
    const RaycastHit* inside = HitOn(count, "Inside");
    const RaycastHit* above = HitOn(count, "FarAbove");
    // Both pointers are dereferenced below, so the test has to stop here if a name is missing.
    ASSERT_TRUE(inside && above);
    EXPECT_FLOAT_EQ(inside->distance, 0);
    // A shape that already overlaps at the start has no surface to take a normal from; the hit is
    // given the reverse of the cast direction, and distance 0.
    EXPECT_EQ(inside->normal, Vec3(0, -1, 0));
    EXPECT_NEAR(above->distance, 39.5f - 1.f, 0.05f); // box bottom at 39.5, shape top at 1
    EXPECT_NEAR(above->normal.y, -1, 1e-3f);
    EXPECT_EQ(above->transform, &above->collider->transform());
}

INSTANTIATE_TEST_SUITE_P(Shapes, UpwardCastTest,
                         ::testing::Values(UpwardCast{"sphere",
                                                      [](PhysicsWorld& p, std::span<RaycastHit> h) {
                                                          return p.SphereCastAll(Vec3(0), 1,
                                                                                 Vec3(0, 1, 0), h);
                                                      }},
                                           UpwardCast{"box",
                                                      [](PhysicsWorld& p, std::span<RaycastHit> h) {
                                                          // The second argument is half extents: Vec3(1)
                                                          // reaches up to y = 1 like the sphere of radius 1,
                                                          // so the expected distance of 38.5 holds for both.
                                                          return p.BoxCastAll(Vec3(0), Vec3(1),
                                                                              Vec3(0, 1, 0), h);
                                                      }}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(QueriesTest, LimitedCastStopsAtItsLength) {
    Box(Object("Near", Vec3(0, 5, 0)), Vec3(1));
    Box(Object("Far", Vec3(0, 50, 0)), Vec3(1));
    int count =
        Physics().SphereCastAll(Vec3(0), 0.5f, Vec3(0, 2, 0), hits, 10); // any length of direction
    ASSERT_EQ(count, 1);
    EXPECT_EQ(hits[0].collider->gameObject().Name(), "Near");
    // The underside is at 4.5 and the sphere reaches 0.5 ahead of its centre, so it travels 4. The
    // direction has length 2, and a distance measured in its units would come out as 2 instead.
    EXPECT_NEAR(hits[0].distance, 4.f, 0.05f);
    EXPECT_NEAR(hits[0].point.y, 4.5f, 0.05f);
}

TEST_F(QueriesTest, RaycastFindsTheNearestOnTheMaskAndEachColliderOnce) {
    int enemy = LayerMask::NameToLayer("Enemy");
    // A negative layer number would make the shift below undefined.
    ASSERT_GE(enemy, 0);
    Box(Object("Near", Vec3(0, 0, 3)), Vec3(1));
    GameObject* masked = Object("OnEnemyLayer", Vec3(0, 0, 2));
    masked->SetLayer(enemy);
    Box(masked, Vec3(1));
    Box(Object("Far", Vec3(0, 0, 8)), Vec3(1));

    RaycastHit hit;
    // The mask has all bits set except the enemy layer's, so the closer box with its face at z =
    // 1.5 is passed over and the face at 2.5 is hit.
    ASSERT_TRUE(Physics().Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, ~(1 << enemy)));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Near");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);

    // With the default mask the closer box on the enemy layer is found first.
    ASSERT_TRUE(Physics().Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "OnEnemyLayer");

    int count = Physics().RaycastAll(Vec3(0), Vec3(0, 0, 1), hits, 7);
    EXPECT_EQ(count, 2); // "Far" lies beyond 7
    EXPECT_FALSE(Physics().Raycast(Vec3(0), Vec3(0, 1, 0), hit));
}

TEST_F(QueriesTest, TriggersAndIgnoreRaycastLayerFollowTheQuerySettings) {
    Sphere(Object("Trigger", Vec3(0, 3, 0)), 0.5f, true);
    GameObject* ignored = Object("Ignored", Vec3(0, 6, 0));
    ignored->SetLayer(2);
    Box(ignored, Vec3(1));

    // By default the trigger counts and layer 2 is left out, which gives 1. Ignoring triggers
    // leaves 0, and asking for all layers brings in the box as well for 2.
    EXPECT_EQ(Physics().SphereCastAll(Vec3(0), 0.2f, Vec3(0, 1, 0), hits), 1);
    EXPECT_EQ(Physics().SphereCastAll(
                  Vec3(0), 0.2f, Vec3(0, 1, 0), hits, PhysicsWorld::INFINITE_DISTANCE,
                  PhysicsWorld::DEFAULT_RAYCAST_LAYERS, QueryTriggerInteraction::Ignore),
              0);
    EXPECT_EQ(Physics().SphereCastAll(Vec3(0), 0.2f, Vec3(0, 1, 0), hits,
                                      PhysicsWorld::INFINITE_DISTANCE, PhysicsWorld::ALL_LAYERS),
              2);
}

TEST_F(QueriesTest, AFullBufferKeepsTheFirstHits) {
    for (int i = 0; i < 5; ++i)
        Box(Object("Box" + std::to_string(i), Vec3(0, 3.f + 3 * i, 0)), Vec3(1));
    // Five boxes lie in the path at y = 3 to 15, but the count is capped at the size of the span.
    // A result equal to the span's size therefore does not tell whether there were more. An empty
    // span is allowed and gives 0.
    EXPECT_EQ(Physics().SphereCastAll(Vec3(0), 0.2f, Vec3(0, 1, 0), std::span(hits.data(), 3)), 3);
    EXPECT_EQ(Physics().SphereCastAll(Vec3(0), 0.2f, Vec3(0, 1, 0), std::span(hits.data(), 0)), 0);
}

TEST_F(QueriesTest, OverlapSphereTakesWhatTouchesIt) {
    // Spans x from 0.9 to 1.9, so it reaches into the sphere although its centre is outside. The
    // box at 2.2 starts at 1.7 and stays clear.
    Box(Object("Touching", Vec3(1.4f, 0, 0)), Vec3(1));
    Sphere(Object("Inside", Vec3(0)), 0.1f);
    Box(Object("Apart", Vec3(2.2f, 0, 0)), Vec3(1));
    std::array<Collider*, 8> found{};
    int count = Physics().OverlapSphere(Vec3(0), 1, found);
    ASSERT_EQ(count, 2);
    std::vector<std::string> names{found[0]->gameObject().Name(), found[1]->gameObject().Name()};
    // Sorted because the test does not depend on the order in which overlaps are returned.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Inside", "Touching"}));
    EXPECT_EQ(Physics().OverlapBox(Vec3(2.2f, 0, 0), Vec3(0.1f), found), 1);
}

TEST_F(QueriesTest, HitsOnBodyPartsNameThePartAndItsBody) {
    GameObject* unit = Object("Unit", Vec3(0, 0, 5));
    Rigidbody* body = Body(unit, true);
    GameObject* head = Object("Head", Vec3(0, 2, 5), unit);
    Sphere(head, 0.5f);
    Box(unit, Vec3(1));

    RaycastHit hit;
    // The ray at y = 2 passes above the unit's own box, which ends at 0.5, and meets the head at 5
    // - 0.5 = 4.5. The hit gives the head as collider and transform but the unit's body as
    // rigidbody, since the head has none.
    ASSERT_TRUE(Physics().Raycast(Vec3(0, 2, 0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(&hit.collider->gameObject(), head);
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_EQ(hit.transform, &head->transform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(QueriesTest, MovesAreSeenAfterTheStepOrASync) {
    GameObject* box = Object("Box", Vec3(0, 0, 5));
    Box(box, Vec3(1));
    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    box->transform().SetPosition(Vec3(10, 0, 5));
    // Brings the moved transform into the physics scene without advancing time. The move back
    // below relies on the step to do the same.
    Physics().SyncTransforms();
    EXPECT_FALSE(Physics().Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    box->transform().SetPosition(Vec3(0, 0, 5));
    Steps(1);
    EXPECT_TRUE(Physics().Raycast(Vec3(0), Vec3(0, 0, 1), hit));
}

TEST_F(QueriesTest, DisabledCollidersAreNotFound) {
    BoxCollider* box = Box(Object("Box", Vec3(0, 0, 5)), Vec3(1));
    RaycastHit hit;
    // Neither a step nor a sync follows, so switching a collider must act on the very next query,
    // both off and on.
    box->SetEnabled(false);
    EXPECT_FALSE(Physics().Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics().Raycast(Vec3(0), Vec3(0, 0, 1), hit));
}

} // namespace
} // namespace engine::test
