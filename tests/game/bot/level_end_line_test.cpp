// The level-end line is read back by the balance tool and the soak report: its form must not
// drift, and what the bot writes must read back as it was.
#include "game/bot/level_end_line.h"

#include <gtest/gtest.h>

namespace game::bot {
namespace {

// Compares field by field so that a failure names the field. A field added to LevelEnd has to be
// added here too, or losing it on the way would go unnoticed.
void ExpectSame(const LevelEnd& a, const LevelEnd& b) {
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.scene, b.scene);
    EXPECT_EQ(a.won, b.won);
    EXPECT_DOUBLE_EQ(a.fightSeconds, b.fightSeconds);
    EXPECT_EQ(a.merges, b.merges);
    EXPECT_EQ(a.equips, b.equips);
    EXPECT_EQ(a.heroHealth, b.heroHealth);
    EXPECT_EQ(a.heroMaxHealth, b.heroMaxHealth);
    EXPECT_EQ(a.coins, b.coins);
}

// The fight time is rounded to one decimal, not cut off: 31.24 becomes 31.2 and 9.96 becomes 10.0.
TEST(LevelEndLine, WonAndLostLevelsReadAsTheBalanceToolExpects) {
    EXPECT_EQ(LevelEndLine({3, "Level3", true, 31.24, 4, 2, 80, 150, 65}),
              "autoplay: level 3 Level3 won, fight 31.2 s, merges 4, equips 2, hero 80/150, "
              "coins 65");
    EXPECT_EQ(LevelEndLine({12, "Level12", false, 9.96, 0, 0, 0, 150, 0}),
              "autoplay: level 12 Level12 lost, fight 10.0 s, merges 0, equips 0, hero 0/150, "
              "coins 0");
}

TEST(LevelEndLine, WhatIsWrittenReadsBackInOrderAmongOtherLines) {
    // The time has just one decimal because the line keeps no more; 31.24 would not read back
    // equal.
    const LevelEnd won{3, "Level3", true, 31.2, 4, 2, 80, 150, 65};
    // The level is beyond the signed 32-bit range and the coins are negative, so both must survive
    // the round trip.
    const LevelEnd lost{4000000000, "Level4", false, 0, 0, 0, 0, 150, -5};
    std::vector<LevelEnd> ends =
        ReadLevelEnds("[info] loading\n[info] " + LevelEndLine(won) +
                      "\nstats: levels 1, rss 1 KiB\n" + LevelEndLine(lost) + "\n[info] bye\n");
    ASSERT_EQ(ends.size(), 2u);
    ExpectSame(ends[0], won);
    ExpectSame(ends[1], lost);
}

TEST(LevelEndLine, OtherFormsAreNoLevelEnd) {
    // In turn: an unknown outcome, missing coins, a level too large for 64 bits and a health too
    // large for 32. Numbers out of range drop the line instead of being clamped.
    for (const char* line :
         {"autoplay: level 3 Level3 drawn, fight 1 s, merges 0, equips 0, hero 1/1, coins 0",
          "autoplay: level 3 Level3 won, fight 1 s, merges 0, equips 0, hero 1/1",
          "autoplay: level 99999999999999999999 L won, fight 1 s, merges 0, equips 0, hero 1/1, "
          "coins 0",
          "autoplay: level 3 L won, fight 1 s, merges 0, equips 0, hero 9999999999/1, coins 0"})
        EXPECT_TRUE(ReadLevelEnds(line).empty()) << line;
}

} // namespace
} // namespace game::bot
