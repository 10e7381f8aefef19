/*
 * Steps a rigid sphere for ten frames and expects gravity to pull it below zero.
 */
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

TEST(PhysicsSmoke, Builds) {
    engine::World world;
    auto* o = world.CreateObject("A");
    o->AddComponent<engine::Rigidbody>();
    o->AddComponent<engine::SphereCollider>();
    world.RunFrames(10);
    EXPECT_LT(o->transform().Position().y, 0.f);
}
