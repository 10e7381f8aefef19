// Burst effects played on reused clones: a clone is taken again only once its burst has ended,
// each play starts the burst afresh and fires the clone's enable trigger again.
#include "utilities_fixture.h"

#include "game/utilities/effect_pool.h"
#include "game/utilities/triggers.h"

#include "engine/render/particle_burst.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

class EffectPoolTest : public UtilitiesTest {
protected:
    EffectPoolTest() {
        EffectPool::ResetForTests();
        original = Object("Spark");
        burst = original->AddComponent<engine::ParticleBurst>();
        burst->SetLifetime(0.3f);
        burst->SetDestroyOnFinish(true);
        plays = Counter();
        auto* trigger = original->AddComponent<EnableTrigger>();
        trigger->Action = plays.action;
        original->SetActive(false); // the original only stands for the effect
        *plays.fires = 0;
    }
    ~EffectPoolTest() override { EffectPool::ResetForTests(); }

    engine::GameObject* original = nullptr;
    engine::ParticleBurst* burst = nullptr;
    Counted plays;
};

TEST_F(EffectPoolTest, AnEndedCloneIsPlayedAgainWhereAskedAndAPlayingOneIsNot) {
    engine::GameObject* first = EffectPool::Play(original, {1, 0, 0});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, original);
    first->SetActive(true); // clones of an inactive original start inactive
    auto* firstBurst = first->GetComponent<engine::ParticleBurst>();
    EXPECT_TRUE(firstBurst->IsPlaying());

    engine::GameObject* second = EffectPool::Play(original, {2, 0, 0});
    EXPECT_NE(second, first); // the first still plays
    EXPECT_EQ(EffectPool::Size(), 2u);

    Run(0.5);
    EXPECT_FALSE(firstBurst->IsPlaying());
    EXPECT_FALSE(first->IsDestroyRequested()); // kept for the next play
    int before = *plays.fires;
    EXPECT_EQ(EffectPool::Play(original, {3, 0, 0}), first);
    EXPECT_TRUE(firstBurst->IsPlaying());
    EXPECT_EQ(first->transform().Position(), engine::Vec3(3, 0, 0));
    EXPECT_EQ(*plays.fires, before + 1); // its enable trigger fired again
    EXPECT_EQ(EffectPool::Size(), 2u);
}

TEST_F(EffectPoolTest, ReservedClonesStayAsleepUntilTheirFirstPlay) {
    original->SetActive(true);
    *plays.fires = 0; // the original's own enable
    EffectPool::Reserve(original, 2);
    EffectPool::Reserve(original, 2); // already has them
    EXPECT_EQ(EffectPool::Size(), 2u);
    EXPECT_EQ(*plays.fires, 0); // made asleep: no burst, no enable trigger
    engine::GameObject* played = EffectPool::Play(original, {0, 2, 0});
    EXPECT_EQ(EffectPool::Size(), 2u); // a reserved clone, no new one
    EXPECT_TRUE(played->ActiveInHierarchy());
    EXPECT_TRUE(played->GetComponent<engine::ParticleBurst>()->IsPlaying());
    EXPECT_EQ(played->transform().Position(), engine::Vec3(0, 2, 0));
    EXPECT_EQ(*plays.fires, 1); // woken once
}

TEST_F(EffectPoolTest, ClonesGoneWithTheirSceneAreForgotten) {
    engine::GameObject* clone = EffectPool::Play(original, {0, 0, 0});
    ASSERT_NE(clone, nullptr);
    world.DestroyImmediate(clone);
    EXPECT_NE(EffectPool::Play(original, {0, 0, 0}), nullptr);
    EXPECT_EQ(EffectPool::Size(), 1u);
}

} // namespace
} // namespace game::test
