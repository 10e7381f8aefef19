/*
 * Moves a unit with a kinematic body through real fixed steps and checks where it goes under each
 * kind of path pattern: chasing a target, patrolling points, walking a road. The fixture builds
 * the unit and keeps pointers to its object, body and controller; a test configures the returned
 * pattern, calls StartMoving and lets the world tick. Some tests leave the controller out and ask
 * the pattern for points through TryGetNextPoint. When a pattern has no further point, PathFound
 * turns false and one PATH NOT FOUND line is logged.
 */
#include "game/units/path_finder.h"
#include "game/units/physics_movement_controller.h"
#include "game/units/waypoint_route.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using engine::Vec3;

// Compares whole lines, so a controller that logged the failure again at each step would give a
// large count instead of 1.
int PathNotFound(const engine::LogCapture& log) {
    int count = 0;
    for (auto& line : log.Lines()) count += line.text == "PATH NOT FOUND";
    return count;
}

// A unit with a kinematic body, moved by a controller along a pattern of type P.
class MovementTest : public ::testing::Test {
protected:
    // Statics such as the chasers' player instance outlive a world, so they are reset on both
    // sides of a test. The destructor's reset runs while world still exists, because members are
    // destroyed after the destructor body.
    MovementTest() { engine::ResetStaticState(); }
    ~MovementTest() override { engine::ResetStaticState(); }

    // A second call in one test builds another unit and moves unit, body and mover over to it; the
    // earlier unit stays in the world.
    template <class P>
    P& MakeUnit(const Vec3& at) {
        unit = world.CreateObject("Unit");
        unit->transform().SetPosition(at);
        body = unit->AddComponent<engine::Rigidbody>();
        // A kinematic body ignores gravity and forces, so any change of position comes from the
        // controller.
        body->SetIsKinematic(true);
        P* pattern = unit->AddComponent<P>();
        mover = unit->AddComponent<PhysicsMovementController>();
        mover->SetBody(body);
        mover->SetPathPattern(pattern);
        return *pattern;
    }
    engine::Transform* Point(const Vec3& at) {
        engine::GameObject* o = world.CreateObject("Point");
        o->transform().SetPosition(at);
        return &o->transform();
    }
    // Runs fixed steps (0.02 s each) and returns the closest the unit came to `point`.
    float RunClosestTo(double seconds, const Vec3& point) {
        // Measures after each tick and keeps the minimum, because a unit may pass the point and
        // walk on; the final distance would miss that visit. The starting position is not counted.
        float closest = 1e9f;
        for (double t = 0; t < seconds; t += 0.02) {
            world.Tick(0.02);
            closest = std::min(closest, glm::length(unit->transform().Position() - point));
        }
        return closest;
    }
    Vec3 Position() const { return unit->transform().Position(); }

    engine::World world;
    engine::GameObject* unit = nullptr;
    engine::Rigidbody* body = nullptr;
    PhysicsMovementController* mover = nullptr;
};

// At 5 m/s the 5 m take about 1 s, which leaves about 2 s of standing in which a repeated log line
// would show. The distance must end between 0.05 and 0.2: near enough to count as arrived, but not
// exactly on the target.
TEST_F(MovementTest, AChaserOfAStillTargetStopsWithinTheToleranceAndSaysSoOnce) {
    auto& chase = MakeUnit<PathToTarget>({0, 0, 0});
    chase.SetTarget(Point({5, 0, 0}));
    engine::LogCapture log;
    mover->StartMoving();
    RunClosestTo(3, {5, 0, 0});
    EXPECT_FALSE(mover->PathFound());
    EXPECT_LT(glm::length(Position() - Vec3(5, 0, 0)), 0.2f);
    EXPECT_GT(glm::length(Position() - Vec3(5, 0, 0)), 0.05f); // it stopped, not reached
    EXPECT_EQ(PathNotFound(log), 1);
}

// The chaser covers about 1 m before the target jumps. It must still finish the remaining 3 m to
// the old place (0.6 s) before it takes the new one, 4 m further (0.8 s), so each 1.2 s run is
// long enough for its leg.
TEST_F(MovementTest, AChaserOfAMovingTargetReachesItsOldPlaceThenTurnsToTheNewOne) {
    auto& chase = MakeUnit<PathToTarget>({0, 0, 0});
    engine::Transform* hero = Point({4, 0, 0});
    chase.SetTarget(hero);
    mover->StartMoving();
    RunClosestTo(0.2, {4, 0, 0});
    hero->SetPosition({4, 0, 4});
    float closestToOld = RunClosestTo(1.2, {4, 0, 0});
    EXPECT_LT(closestToOld, 0.2f);
    EXPECT_LT(RunClosestTo(1.2, {4, 0, 4}), 0.2f);
}

// The same chaser is asked before, during and after the hero's life, so the answer has to follow
// the shared instance at each call and cannot be settled by the first one.
TEST_F(MovementTest, ASearchingChaserFollowsTheHerosInstanceAndStandsWithoutOne) {
    auto& chase = MakeUnit<PathToTarget>({0, 0, 0});
    chase.SetIsSearchTarget(true);
    Vec3 point;
    EXPECT_FALSE(chase.TryGetNextPoint(point));
    engine::GameObject* hero = world.CreateObject("Hero");
    hero->transform().SetPosition({0, 0, 3});
    PathToTarget::SetPlayerInstance(&hero->transform());
    ASSERT_TRUE(chase.TryGetNextPoint(point));
    EXPECT_EQ(point, Vec3(0, 0, 3));
    world.DestroyImmediate(hero);
    EXPECT_FALSE(chase.TryGetNextPoint(point));
    EXPECT_EQ(PathToTarget::PlayerInstance(), nullptr);
}

// One step of 0.02 s gives 2 * 0.02 = 0.04 m and 150 * 0.02 = 3 degrees, so the unit moves at full
// speed at once, without waiting to face its target. A further second allows 150 degrees, more
// than the 90 needed, and the heading settles at 270.
TEST_F(MovementTest, SpeedIsDistancePerSecondAndFacingTurnsAtTheAngularRate) {
    auto& chase = MakeUnit<PathToTarget>({0, 0, 0});
    chase.SetTarget(Point({-10, 0, 0})); // straight to the left: a quarter turn
    mover->Init(2, 15);                  // 150 degrees per second
    world.Tick(0.02);                    // the first frame runs no fixed step
    mover->StartMoving();
    world.Tick(0.02);
    EXPECT_NEAR(Position().x, -0.04f, 1e-4f);
    EXPECT_NEAR(engine::math::Angle(body->Rotation(), engine::math::Identity()), 3.f, 0.05f);
    RunClosestTo(1, {-10, 0, 0});
    EXPECT_NEAR(engine::math::Heading(unit->transform().Forward()), 270.f, 0.1f);
}

// The target lies 45 degrees to the left, so a body that turned would clearly differ from the
// identity rotation; the check on x shows that it did move.
TEST_F(MovementTest, WithoutRotationTheBodyKeepsItsFacing) {
    auto& chase = MakeUnit<PathToTarget>({0, 0, 0});
    chase.SetTarget(Point({-3, 0, 3}));
    mover->SetUpdateRotation(false);
    mover->StartMoving();
    RunClosestTo(1, {-3, 0, 3});
    EXPECT_LT(engine::math::Angle(body->Rotation(), engine::math::Identity()), 1e-3f);
    EXPECT_LT(Position().x, -0.5f);
}

// Each 1 m leg takes about 0.2 s, so the loop passes its points more than once within these runs.
TEST_F(MovementTest, APatrolIsWalkedPointByPointAndStopMovingResetsIt) {
    auto& patrol = MakeUnit<Patrolling>({0, 0, 0});
    patrol.SetPatrolType(Patrolling::PatrolType::Loop);
    patrol.SetPoints({Point({1, 0, 0}), Point({1, 0, 1})});
    mover->StartMoving();
    EXPECT_LT(RunClosestTo(0.5, {1, 0, 0}), 0.2f);
    EXPECT_LT(RunClosestTo(0.5, {1, 0, 1}), 0.2f);
    mover->StopMoving();
    Vec3 stoppedAt = Position();
    RunClosestTo(0.5, {0, 0, 0});
    EXPECT_EQ(Position(), stoppedAt);
    mover->StartMoving(); // from the first point again
    // Read before any tick: StartMoving itself fetches the first point.
    EXPECT_EQ(mover->TargetPosition(), Vec3(1, 0, 0));
}

// One patrol type with the point indexes that successive calls must give.
struct PatrolCase {
    const char* name;
    Patrolling::PatrolType type;
    std::vector<int> visits; // -1: no point
};
// GoogleTest finds this overload by argument lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const PatrolCase& c, std::ostream* os) { *os << c.name; }

class PatrolOrder : public MovementTest, public ::testing::WithParamInterface<PatrolCase> {};

// The z of a point carries its index: z 11 gives 11 - 10 = 1. PingPong turns around without giving
// an end point twice in a row: 0, 1, 2, 1, 0.
TEST_P(PatrolOrder, HandsOutThePointsInTheOrderOfItsType) {
    auto& patrol = MakeUnit<Patrolling>({0, 0, 0});
    patrol.SetPatrolType(GetParam().type);
    patrol.SetPoints({Point({0, 0, 10}), Point({0, 0, 11}), Point({0, 0, 12})});
    std::vector<int> visits;
    for (size_t i = 0; i < GetParam().visits.size(); ++i) {
        Vec3 p;
        visits.push_back(patrol.TryGetNextPoint(p) ? int(p.z) - 10 : -1);
    }
    EXPECT_EQ(visits, GetParam().visits);
    if (GetParam().type == Patrolling::PatrolType::Once) { // ended for good
        patrol.Reset();
        Vec3 p;
        EXPECT_FALSE(patrol.TryGetNextPoint(p));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Types, PatrolOrder,
    ::testing::Values(PatrolCase{"Loop", Patrolling::PatrolType::Loop, {0, 1, 2, 0, 1, 2, 0}},
                      PatrolCase{"Once", Patrolling::PatrolType::Once, {0, 1, 2, -1, -1}},
                      PatrolCase{
                          "PingPong", Patrolling::PatrolType::PingPong, {0, 1, 2, 1, 0, 1, 2, 1}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The 2 m are walked in about 0.4 s; the rest of the 2 s checks that the failure is logged once
// and the unit stays put.
TEST_F(MovementTest, AOncePatrolStopsAtItsLastPointWithPathNotFound) {
    auto& patrol = MakeUnit<Patrolling>({0, 0, 0});
    patrol.SetPatrolType(Patrolling::PatrolType::Once);
    patrol.SetPoints({Point({1, 0, 0}), Point({2, 0, 0})});
    engine::LogCapture log;
    mover->StartMoving();
    RunClosestTo(2, {2, 0, 0});
    EXPECT_FALSE(mover->PathFound());
    EXPECT_LT(glm::length(Position() - Vec3(2, 0, 0)), 0.2f);
    EXPECT_EQ(PathNotFound(log), 1);
}

// An empty patrol must refuse instead of reading a missing point, and a single point must be given
// again on each call.
TEST_F(MovementTest, APatrolWithoutPointsOrAOnePointPingPongStaysSane) {
    auto& patrol = MakeUnit<Patrolling>({0, 0, 0});
    Vec3 p;
    EXPECT_FALSE(patrol.TryGetNextPoint(p));
    patrol.SetPoints({Point({0, 0, 7})});
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(patrol.TryGetNextPoint(p));
        EXPECT_EQ(p, Vec3(0, 0, 7));
    }
}

// A road of points under one object, as levels author the hero's route.
class RouteTest : public MovementTest {
protected:
    // Children are added in walking order, and each carries a PathPoint, the mark that makes it
    // part of the route.
    WaypointRoute& MakeWalker(const std::vector<Vec3>& points) {
        auto& route = MakeUnit<WaypointRoute>({0, 0, 0});
        road = world.CreateObject("Route");
        for (const Vec3& at : points) {
            engine::GameObject* point = world.CreateObject("Point");
            point->AddComponent<PathPoint>();
            point->transform().SetParent(&road->transform());
            point->transform().SetPosition(at);
        }
        route.SetRoute(&road->transform());
        return route;
    }
    engine::GameObject* road = nullptr;
};

TEST_F(RouteTest, TheWalkerGoesPointByPointAndStandsAfterTheLast) {
    MakeWalker({{0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 4}});
    engine::LogCapture log;
    mover->StartMoving(); // the first point is where it stands: passed at once
    std::vector<Vec3> headedFor;
    // The 6 m take about 1.2 s, or 60 steps; the limit of 200 only ends the loop if the walker
    // never finishes. A target is recorded when it changes, not at each step.
    for (int step = 0; step < 200 && mover->PathFound(); ++step) {
        if (headedFor.empty() || headedFor.back() != mover->TargetPosition())
            headedFor.push_back(mover->TargetPosition());
        world.Tick(0.02);
    }
    EXPECT_EQ(headedFor, (std::vector<Vec3>{{0, 0, 2}, {2, 0, 2}, {2, 0, 4}}));
    EXPECT_FALSE(mover->PathFound());
    EXPECT_LT(glm::length(Position() - Vec3(2, 0, 4)), 0.2f);
    EXPECT_EQ(PathNotFound(log), 1);
}

// A fight leaves the move state, which stops the movement and resets its pattern; the walker
// must then go on to where it was heading, not back to the start of the road.
TEST_F(RouteTest, AStopAndRestartGoesOnToThePointItWasHeadingFor) {
    auto& route = MakeWalker({{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {3, 0, 4}});
    mover->StartMoving();
    RunClosestTo(0.6, {0, 0, 4}); // 3 m at 5 m/s: past the second point, before the third
    // Index 2 is the point being walked to, (0, 0, 4), not the one after it.
    ASSERT_EQ(route.NextPointIndex(), 2u);
    mover->StopMoving();
    world.Tick(0.02);
    mover->StartMoving();
    EXPECT_EQ(mover->TargetPosition(), Vec3(0, 0, 4));
    EXPECT_LT(RunClosestTo(2, {3, 0, 4}), 0.3f);
}

TEST_F(RouteTest, OnlyMarkedChildrenArePointsAndAMissingRoadGivesNone) {
    auto& route = MakeWalker({{0, 0, 3}});
    engine::GameObject* piece = world.CreateObject("Road 1"); // a road piece, not a point
    piece->transform().SetParent(&road->transform());
    piece->transform().SetPosition({5, 0, 0});
    EXPECT_EQ(WaypointRoute::PointsOf(road->transform()).size(), 1u);
    Vec3 p;
    ASSERT_TRUE(route.TryGetNextPoint(p));
    EXPECT_EQ(p, Vec3(0, 0, 3));

    // This second walker gets no SetRoute call. The last check shows that a refused call also
    // overwrites the output: p held (0, 0, 3) and becomes zero.
    auto& lost = MakeUnit<WaypointRoute>({0, 0, 0});
    EXPECT_FALSE(lost.TryGetNextPoint(p));
    EXPECT_EQ(p, Vec3(0));
}

} // namespace
} // namespace game
