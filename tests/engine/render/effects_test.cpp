// Particle bursts and trails keep their timing with no window, and end when they should.
#include "engine/render/particle_burst.h"
#include "engine/render/trail.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class EffectsTest : public ::testing::Test {
protected:
    World world; // 1/60 s frames
};

TEST_F(EffectsTest, BurstEndsAfterItsLifetimeAndDestroysItsObjectWhenAsked) {
    struct Case {
        bool destroyOnFinish;
        bool objectRemains;
    };
    // Both settings run the same timeline in the one world, so only the flag can explain a
    // different outcome at the end.
    for (Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.destroyOnFinish);
        GameObject* o = world.CreateObject("Hit", nullptr, nullptr, true);
        auto* burst = o->AddComponent<ParticleBurst>();
        // The settings go in before ActivateTree because enabling the component is what starts the
        // burst.
        burst->SetLifetime(0.5f);
        burst->SetDestroyOnFinish(c.destroyOnFinish);
        // The Ref is how the test sees the object die. Once it reads false, o and burst point to a
        // destroyed object and must not be touched.
        Ref<GameObject> ref(o);
        world.ActivateTree(o);
        EXPECT_TRUE(burst->IsPlaying()); // plays when enabled
        world.RunSeconds(0.45);
        ASSERT_TRUE(ref);
        EXPECT_TRUE(burst->IsPlaying());
        // 0.45 s is short of the 0.5 s lifetime and 0.45 + 0.1 = 0.55 s is past it, leaving about
        // three frames of margin on either side.
        world.RunSeconds(0.1);
        EXPECT_EQ(bool(ref), c.objectRemains);
        if (ref) {
            EXPECT_FALSE(burst->IsPlaying());
            burst->Play(); // a kept burst can play again
            EXPECT_TRUE(burst->IsPlaying());
            EXPECT_FLOAT_EQ(burst->Age(), 0);
            world.DestroyImmediate(o);
        }
    }
}

TEST_F(EffectsTest, BurstWithoutPlayOnEnableWaitsForPlay) {
    GameObject* o = world.CreateObject("Idle", nullptr, nullptr, true);
    auto* burst = o->AddComponent<ParticleBurst>();
    burst->SetPlayOnEnable(false);
    world.ActivateTree(o);
    world.RunFrames(3);
    EXPECT_FALSE(burst->IsPlaying());
    burst->Play();
    EXPECT_TRUE(burst->IsPlaying());
}

TEST_F(EffectsTest, BurstSizeAndColourFollowItsAge) {
    GameObject* o = world.CreateObject("Fade", nullptr, nullptr, true);
    auto* burst = o->AddComponent<ParticleBurst>();
    burst->SetLifetime(1);
    burst->SetSizes(2, 0);
    burst->SetColors({1, 0, 0, 1}, {0, 0, 1, 0});
    world.ActivateTree(o);
    world.RunSeconds(0.5);
    // Halfway through the 1 s lifetime, size 2 to 0 gives 1, and red and alpha, both 1 to 0, give
    // 0.5. One frame too many or too few shifts the size by 2/60, about 0.033, which this
    // tolerance rejects.
    EXPECT_NEAR(burst->CurrentSize(), 1, 0.02f);
    EXPECT_NEAR(burst->CurrentColor().r, 0.5f, 0.02f);
    EXPECT_NEAR(burst->CurrentColor().a, 0.5f, 0.02f);
    EXPECT_TRUE(burst->Particles().empty()); // headless: nothing is simulated
}

TEST_F(EffectsTest, TrailDestroysItsObjectOnceStoppedAndFaded) {
    GameObject* o = world.CreateObject("Projectile");
    auto* trail = o->AddComponent<Trail>();
    trail->SetFadeTime(0.3f);
    trail->SetAutodestruct(true);
    Ref<GameObject> ref(o);
    // One second is over three times the fade time, so only the emitting state can be keeping the
    // object alive.
    world.RunSeconds(1);
    ASSERT_TRUE(ref); // still emitting
    trail->SetEmitting(false);
    // The fade counts from the moment emission stops: at 0.25 s the 0.3 s are not over, at 0.35 s
    // they are.
    world.RunSeconds(0.25);
    ASSERT_TRUE(ref);
    world.RunSeconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(EffectsTest, TrailWithoutAutodestructStays) {
    GameObject* o = world.CreateObject("Sword");
    auto* trail = o->AddComponent<Trail>();
    trail->SetEmitting(false);
    Ref<GameObject> ref(o);
    // The fade time is left at its default here, and two seconds must outlast it for the point
    // list to be empty.
    world.RunSeconds(2);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(trail->Points().empty());
}

} // namespace
} // namespace engine
