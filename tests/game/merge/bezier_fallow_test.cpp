/*
 * Moves an object along cubic curves with a clock that adds 0.1 s per frame, so positions can be
 * worked out from the frame count. Route builds the control points as child transforms, the
 * component gets them through its fields, and activation comes after that, so the fields are
 * filled in before its first step. One test follows two routes round, the other gives a route that
 * cannot be followed.
 */
#include "game/merge/bezier_fallow.h"
#include "game/merge/movement_types.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

class BezierFallowTest : public ::testing::Test {
protected:
    engine::Transform* Route(std::initializer_list<Vec3> points) {
        engine::GameObject* route = world.CreateObject("Route");
        for (const Vec3& p : points)
            world.CreateObject("P", &route->transform())->transform().SetPosition(p);
        return &route->transform();
    }
    engine::World world{std::make_unique<engine::VirtualClock>(0.1)};
};

TEST_F(BezierFallowTest, FollowsEachRouteInTurnAndStartsOverAfterTheLast) {
    engine::GameObject* mover = world.CreateObject("Mover", nullptr, nullptr, true);
    auto* fallow = mover->AddComponent<game::BezierFallow>();
    fallow->_speedModifier = 1;
    fallow->_routes = {Route({Vec3(0), Vec3(0, 2, 0), Vec3(4, 2, 0), Vec3(4, 0, 0)}),
                       Route({Vec3(4, 0, 0), Vec3(4, 0, 2), Vec3(0, 0, 2), Vec3(0, 0, 0)})};
    world.ActivateTree(mover);
    world.Frame(); // Start: the first step of route 0 at t = 0.1
    // At t = 0.1 the weights of the last three points are 0.243, 0.027 and 0.001, which puts the
    // mover near (0.112, 0.54, 0).
    const Vec3 expected =
        game::CubicBezier(Vec3(0), Vec3(0, 2, 0), Vec3(4, 2, 0), Vec3(4, 0, 0), 0.1f);
    EXPECT_NEAR(glm::distance(mover->transform().Position(), expected), 0.f, 1e-4f);
    world.RunFrames(9); // t reaches 1: the end of route 0
    EXPECT_NEAR(glm::distance(mover->transform().Position(), Vec3(4, 0, 0)), 0.f, 1e-3f);
    world.RunFrames(2);
    EXPECT_EQ(fallow->_routeToGo, 1);
    // Route 0 lies wholly in the plane z = 0, so a positive z can come only from route 1.
    EXPECT_GT(mover->transform().Position().z, 0.f); // on its way along route 1
    world.RunFrames(10);
    EXPECT_EQ(fallow->_routeToGo, 0);
}

TEST_F(BezierFallowTest, ARouteWithoutFourControlPointsIsReportedAndLeavesTheObject) {
    engine::GameObject* mover = world.CreateObject("Mover", nullptr, nullptr, true);
    auto* fallow = mover->AddComponent<game::BezierFallow>();
    fallow->_routes = {Route({Vec3(1), Vec3(2)})};
    mover->transform().SetPosition(Vec3(7));
    engine::LogCapture log;
    world.ActivateTree(mover);
    world.RunFrames(3);
    EXPECT_TRUE(log.Contains("four control points"));
    EXPECT_EQ(mover->transform().Position(), Vec3(7));
}

} // namespace
