// The level-end line is read by the balance tool: its form must not drift.
#include "game/bot/level_end_line.h"

#include <gtest/gtest.h>

namespace game::bot {
namespace {

TEST(LevelEndLine, WonAndLostLevelsReadAsTheBalanceToolExpects) {
    EXPECT_EQ(LevelEndLine({3, "Level3", true, 31.24f, 4, 2, 80, 150, 65}),
              "autoplay: level 3 Level3 won, fight 31.2 s, merges 4, equips 2, hero 80/150, "
              "coins 65");
    EXPECT_EQ(LevelEndLine({12, "Level12", false, 9.96f, 0, 0, 0, 150, 0}),
              "autoplay: level 12 Level12 lost, fight 10.0 s, merges 0, equips 0, hero 0/150, "
              "coins 0");
}

} // namespace
} // namespace game::bot
