// Every level of the play order, loaded one after another in the real game: each scene loads
// with no content error, and its level starts with a hero holding its two starting weapons,
// living enemies and a board; the hero stands at the start of a road that bends, paved from
// point to point, with every enemy waiting beside it.
#include "tests/game/flow/flow_fixture.h"

#include "game/damage/damageable.h"
#include "game/flow/game_config.h"
#include "game/flow/game_context.h"
#include "game/flow/levels_manager.h"
#include "game/flow/project_context.h"
#include "game/flow/splash_screen.h"
#include "game/merge/merge_board.h"
#include "game/merge/merge_grid.h"
#include "game/merge/weapon_slot.h"
#include "game/units/enemy.h"
#include "game/units/enemy_manager.h"
#include "game/units/level.h"
#include "game/units/player.h"
#include "game/units/route_road.h"
#include "game/units/waypoint_route.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game::test {
namespace {

using engine::Vec3;

// The horizontal distance from p to the segment a-b.
float DistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const engine::Vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.f, 1.f) : 0.f;
    return glm::length(ap - ab * t);
}

// How far the road strays from the straight line between its ends (a loop: from its start).
float Bend(const std::vector<engine::Transform*>& points) {
    const Vec3 first = points.front()->Position(), last = points.back()->Position();
    float bend = 0;
    for (engine::Transform* point : points)
        bend = std::max(bend, DistanceToSegment(point->Position(), first, last));
    return bend;
}

float DistanceToRoad(const Vec3& p, const std::vector<engine::Transform*>& points) {
    float nearest = 1e9f;
    for (size_t i = 1; i < points.size(); ++i)
        nearest = std::min(nearest,
                           DistanceToSegment(p, points[i - 1]->Position(), points[i]->Position()));
    return nearest;
}

// Checked once the level runs: the hero has set off along its road and the first enemies may
// have come towards it, all of them still by the road.
void ExpectARoadAlongWhichTheEnemiesWait(engine::World& world, Level& level) {
    Player* hero = level.Player();
    auto* route = hero->GetComponent<WaypointRoute>();
    ASSERT_NE(route, nullptr);
    ASSERT_NE(route->Route(), nullptr) << "the hero's WaypointRoute has no _route";
    const std::vector<engine::Transform*> points = WaypointRoute::PointsOf(*route->Route());
    ASSERT_GE(points.size(), 3u);
    EXPECT_LT(DistanceToRoad(hero->transform().Position(), points), 1.f)
        << "the hero is not on its road";
    EXPECT_GT(Bend(points), 1.f) << "the road is straight";
    auto* road = route->Route()->gameObject().GetComponent<RouteRoad>();
    ASSERT_NE(road, nullptr) << "the route lays no road";
    EXPECT_EQ(road->PieceCount(), points.size() - 1);
    for (game::Enemy* enemy : world.FindObjectsOfType<game::Enemy>())
        EXPECT_LT(DistanceToRoad(enemy->transform().Position(), points), 2.5f)
            << enemy->gameObject().Name() << " waits away from the road";
}

class LevelsContentTest : public FlowTest {
protected:
    bool LevelRunning(const std::string& scene) {
        auto* context = GameContext::Instance();
        Level* level = world.FindObjectOfType<Level>();
        return context && context->GetLevelsManager()->CurrentSceneName() == scene && level &&
               level->IsInitialized() &&
               !ProjectContext::Instance()->GetSplashScreen()->IsRunning();
    }
};

TEST_F(LevelsContentTest, EveryLevelOfTheOrderLoadsCleanlyWithAHeroEnemiesAndABoard) {
    engine::LogCapture log;
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Project")); // past the loader's consent
    ASSERT_TRUE(RunUntil([] { return GameContext::Instance() != nullptr; }));
    const LevelsOrderConfig* order = GameConfig::Instance()->LevelsOrderConfig.Get();
    ASSERT_NE(order, nullptr);
    EXPECT_GE(order->Count(), 12);

    LevelsManager* levels = GameContext::Instance()->GetLevelsManager();
    for (int32_t index = 0; index < order->Count(); ++index) {
        const std::string scene = order->GetLevelData(index).SceneName;
        SCOPED_TRACE(scene);
        if (index > 0) {
            levels->SetLevelIndex(index);
            levels->LoadLevel();
        }
        ASSERT_TRUE(RunUntil([&] { return LevelRunning(scene); }));

        Level* level = world.FindObjectOfType<Level>();
        ASSERT_NE(level->Player(), nullptr);
        EXPECT_TRUE(level->Player()->Damageable()->IsAlive());
        ASSERT_NE(level->EnemyManager(), nullptr);
        EXPECT_GT(level->EnemyManager()->AliveCount(), 0);
        MergeBoard* board = level->Board();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(board->Grid(), nullptr);
        EXPECT_GT(board->Grid()->Size(), 0);
        for (WeaponPlacement hand : {WeaponPlacement::LeftHand, WeaponPlacement::RightHand}) {
            WeaponSlot* slot = board->GetSlot(hand);
            ASSERT_NE(slot, nullptr);
            EXPECT_NE(slot->CurrentWeapon(), nullptr) << "no starting weapon in a hand";
        }
        ExpectARoadAlongWhichTheEnemiesWait(world, *level);
    }
    for (const auto& line : log.Lines())
        EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
}

} // namespace
} // namespace game::test
