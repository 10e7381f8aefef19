/*
 * Starts the game on its real content and follows one enemy from its first hit to its removal.
 * SetUp waits until a level is current and the splash screen has ended, so the units exist before
 * they are looked up by name. The damage goes through the console, and the checks build on each
 * other: the second hit kills only because the first has already lowered the health.
 */
#include "tests/game/flow/flow_fixture.h"

#include "game/damage/damageable.h"
#include "game/flow/game_context.h"
#include "game/flow/levels_manager.h"
#include "game/flow/project_context.h"
#include "game/flow/splash_screen.h"
#include "game/meta/variable_tracker.h"
#include "game/units/health_bar.h"
#include "game/units/ragdoll.h"
#include "game/units/unit_commands.h"

#include "engine/console/console.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace game::test {
namespace {

// The game started on the real content up to its first level, whose units stand in the arena.
class UnitSceneTest : public FlowTest {
protected:
    void SetUp() override {
        RegisterUnitCommands();
        ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Project")); // past the loader's consent
        ASSERT_TRUE(RunUntil([] {
            auto* context = GameContext::Instance();
            return context && !context->GetLevelsManager()->CurrentSceneName().empty() &&
                   !ProjectContext::Instance()->GetSplashScreen()->IsRunning();
        }));
    }
    // Gives the first unit of that name or null, so the same lookup later proves that the enemy is
    // gone.
    Damageable* Unit(const std::string& name) {
        for (Damageable* unit : world.FindObjectsOfType<Damageable>())
            if (unit->gameObject().Name() == name) return unit;
        return nullptr;
    }
};

TEST_F(UnitSceneTest, AnEnemyKilledWithTheConsoleFallsAsARagdollSinksAndIsRemoved) {
    Damageable* grunt = Unit("Grunt1");
    ASSERT_TRUE(grunt);
    // The reference turns false once the object is destroyed, whereas the plain grunt pointer
    // would dangle and must not be used after that.
    engine::Ref<engine::GameObject> object(&grunt->gameObject());
    auto* bar = grunt->GetComponentInChildren<FillProgressBar>();
    ASSERT_TRUE(bar);
    const engine::Vec3 start = grunt->transform().Position();

    ASSERT_TRUE(engine::Console::Execute("unit.damage Grunt1 30 0 1"));
    world.RunSeconds(0.5);
    EXPECT_EQ(grunt->HP(), 30);
    EXPECT_GT(grunt->transform().Position().z, start.z + 0.2f); // pushed back along +z
    EXPECT_FLOAT_EQ(bar->CurValue, 30.f);

    // 40 is more than the 30 left after the first hit, so this one kills.
    ASSERT_TRUE(engine::Console::Execute("unit.damage Grunt1 40 0 1"));
    EXPECT_FALSE(grunt->IsAlive());
    EXPECT_FALSE(bar->gameObject().ActiveSelf()); // an empty bar is hidden
    auto* ragdoll = grunt->GetComponentInChildren<Ragdoll>();
    ASSERT_TRUE(ragdoll);
    EXPECT_TRUE(ragdoll->IsRagdollActive());
    EXPECT_FALSE(grunt->GetComponent<engine::Collider>()->IsEnabled());
    engine::Rigidbody* pelvis = ragdoll->CenterBody();
    ASSERT_TRUE(pelvis);

    // The lowest height over 60 frames must be under 0.5, so the body fell, and above 0, so it did
    // not drop through the ground.
    float lowest = 1e9f;
    for (int i = 0; i < 60; ++i) { // the corpse falls and lies on the ground
        world.Frame();
        lowest = std::min(lowest, pelvis->Position().y);
    }
    EXPECT_LT(lowest, 0.5f);
    EXPECT_GT(lowest, 0.f);
    EXPECT_TRUE(object);

    EXPECT_TRUE(RunUntil([&] { return !object; }, 60 * 8)); // sinks, then is removed
    EXPECT_FALSE(Unit("Grunt1"));
    EXPECT_EQ(VariableTracker::GetDataAnyWay("Enemy Kills").CurrentIntValue, 1);
    // The team's list is separate from the world search above and must have dropped the enemy too.
    for (Damageable* enemy : *Damageable::GetAll(Damageable::Team::Enemy))
        EXPECT_NE(enemy->gameObject().Name(), "Grunt1");
}

} // namespace
} // namespace game::test
