#include "engine/core/static_reset.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

int resetsSeen = 0;
void CountReset() { ++resetsSeen; }
MA_STATIC_RESET(CountReset)

// A reset registered at start-up, in a file nothing else refers to, runs with every other.
TEST(StaticResetTest, RunsEveryRegisteredResetEachTime) {
    resetsSeen = 0;
    ResetStaticState();
    ResetStaticState();
    EXPECT_EQ(resetsSeen, 2);
}

} // namespace
} // namespace engine
