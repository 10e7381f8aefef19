/*
 * Plays the death of a real enemy template in a physics world and follows it from the living unit
 * to the sunken corpse. The sequence hands the body from the animator to the ragdoll, waits for
 * the corpse to lie, lowers the unit and then calls back. The tests read the unit's height and the
 * ragdoll's centre body at times chosen inside each stage. The health bar on the same unit is
 * checked as well.
 */
#include "game/damage/damageable.h"
#include "game/units/health_bar.h"
#include "game/units/ragdoll.h"
#include "game/units/unit_death_animation.h"

#include "engine/anim/animator.h"
#include "engine/assets/assets.h"
#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/image.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The content's grunt standing on a ground box; the death timings are the content's AIConfig
// (1.5 s corpse time, sinking to -1.6 in 1.5 s).
class DeathTest : public ::testing::Test {
protected:
    // The ground comes first so that the unit has something to stand on. Its box is 1 high and
    // centred at -0.5, which puts the top at 0, the height at which a standing unit is expected.
    // GoogleTest's ASSERT macros cannot be used in a constructor, hence the EXPECT on the
    // template.
    DeathTest() {
        engine::ResetStaticState();
        engine::GameObject* ground = world.CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
        auto* templ = engine::Assets::Load<engine::Template>("templates/units/EnemyGrunt.json");
        EXPECT_TRUE(templ);
        unit = engine::Instantiate(templ, engine::Vec3(0), engine::math::Identity());
        damageable = unit->GetComponent<Damageable>();
        death = unit->GetComponent<UnitDeathAnimation>();
        ragdoll = unit->GetComponentInChildren<Ragdoll>();
        world.RunFrames(3);
    }
    ~DeathTest() override { engine::ResetStaticState(); }

    float Height() const { return unit->transform().Position().y; }

    // Declared ahead of the world, so it is set up before the world and torn down after it.
    engine::ScopedPrefs prefs;
    engine::World world;
    engine::GameObject* unit = nullptr;
    Damageable* damageable = nullptr;
    UnitDeathAnimation* death = nullptr;
    Ragdoll* ragdoll = nullptr;
};

TEST_F(DeathTest, ALivingUnitsRagdollIsOffAndCostsNoCollisions) {
    ASSERT_TRUE(ragdoll);
    EXPECT_FALSE(ragdoll->IsRagdollActive());
    EXPECT_EQ(ragdoll->Bodies().size(), 11u);
    // Kinematic bodies are not moved by the simulation, so they can follow the living unit's pose.
    for (auto& body : ragdoll->Bodies()) EXPECT_TRUE(body->IsKinematic());
    for (auto& collider : ragdoll->Colliders()) EXPECT_FALSE(collider->IsEnabled());
}

TEST_F(DeathTest, TheSequenceThrowsTheRagdollWaitsSinksAndEndsOnce) {
    // The direction is set before the death, as the throw takes it from there; the z check below
    // relies on it.
    damageable->SetRagdollDir({0, 0, 1});
    int ended = 0;
    death->PlayDeathAnimation([&] { ++ended; });
    // Adding 100 makes a second callback stand out from the first, so the final count of 1 also
    // proves that this call was ignored.
    death->PlayDeathAnimation([&] { ended += 100; }); // a unit dies once
    EXPECT_TRUE(ragdoll->IsRagdollActive());
    EXPECT_FALSE(unit->GetComponent<engine::Animator>()->IsEnabled());
    EXPECT_TRUE(unit->GetComponent<engine::Rigidbody>()->IsKinematic());
    EXPECT_FALSE(unit->GetComponent<engine::Collider>()->IsEnabled());
    const engine::Vec3 pelvisStart = ragdoll->CenterBody()->Position();

    world.RunSeconds(1.4); // the corpse time: it lies, thrown along the push
    EXPECT_EQ(Height(), 0.f);
    EXPECT_GT(ragdoll->CenterBody()->Position().z, pelvisStart.z + 0.1f);
    EXPECT_LT(ragdoll->CenterBody()->Position().y, pelvisStart.y - 0.3f);
    EXPECT_EQ(ended, 0);

    // 4.4 s in all, well past the 3 s that waiting and sinking take together.
    world.RunSeconds(3);
    EXPECT_FALSE(ragdoll->IsRagdollActive());
    EXPECT_FLOAT_EQ(Height(), -1.6f);
    EXPECT_EQ(ended, 1);
    world.RunSeconds(1);
    EXPECT_EQ(ended, 1);
}

TEST_F(DeathTest, ACorpseThatKeepsRollingSinksOnlyOnceItHasSlowed) {
    death->Play();
    world.RunSeconds(1.2);
    for (int i = 0; i < 60; ++i) { // kept rolling until past the corpse time
        // Set anew in each frame, since friction would otherwise slow the body and let the sinking
        // begin.
        ragdoll->CenterBody()->SetVelocity({0, 0, 2});
        world.Frame();
        ASSERT_EQ(Height(), 0.f) << "frame " << i;
    }
    world.RunSeconds(3);
    EXPECT_FLOAT_EQ(Height(), -1.6f);
}

TEST_F(DeathTest, AUnitRemovedMidSequenceEndsWithoutItsCallback) {
    int ended = 0;
    death->PlayDeathAnimation([&] { ++ended; });
    // Between the 1.5 s at which sinking starts and the 3 s at which it ends.
    world.RunSeconds(2.5); // sinking
    world.Destroy(unit);
    world.RunSeconds(3);
    EXPECT_EQ(ended, 0);
}

TEST_F(DeathTest, TheHealthBarHidesAtZeroAndShowsAgainOnlyWithAChange) {
    auto* bar = unit->GetComponentInChildren<FillProgressBar>();
    ASSERT_TRUE(bar && bar->Fill());
    damageable->DealDamage(15, Damageable::Team::Player, {});
    EXPECT_FLOAT_EQ(bar->Fill()->FillAmount(), 1.f - 15.f / float(damageable->MAXHp()));
    damageable->SetHP(0);
    EXPECT_FALSE(bar->gameObject().ActiveSelf());
    // Full health alone does not bring the bar back; it takes the Init below, which also refills
    // it.
    damageable->ResetHP();
    EXPECT_FALSE(bar->gameObject().ActiveSelf());
    bar->GetComponent<HealthBar>()->Init();
    EXPECT_TRUE(bar->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(bar->Fill()->FillAmount(), 1.f);
}

} // namespace
} // namespace game
