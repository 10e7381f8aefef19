/*
 * Checks that running three frames advances the frame count to three.
 */
#include "engine/core/world.h"

#include <gtest/gtest.h>

TEST(World, RunsFrames) {
    engine::World w;
    w.RunFrames(3);
    EXPECT_EQ(engine::Time::FrameCount(), 3);
}
