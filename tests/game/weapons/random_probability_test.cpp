/*
 * Checks how RandomProbability maps a draw to a result. The DrawCase table passes the draw in, so
 * each outcome is exact: records are numbered by position and the expected value is an index, or
 * -1 for no match. A second test seeds engine::Random, leaves the draw out and compares counts
 * with a loose bound. The last one covers RandomSelection, where the draw picks a range and an
 * integer is then taken from it.
 */
#include "game/weapons/random_probability.h"

#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::RandomHolder;
using game::RandomProbability;
using game::RandomSelection;

std::vector<RandomHolder> Levels(std::initializer_list<float> chances) {
    std::vector<RandomHolder> out;
    int i = 0;
    for (float c : chances) out.push_back({i++, c});
    return out;
}

struct DrawCase {
    const char* name;
    std::vector<float> chances;
    float draw;
    int expected;
};
// GoogleTest finds this by argument type, and PrintToStringParamName uses its output as the test's
// name, so every case name must be unique and made of letters, digits or underscores.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class WeightedChoice : public ::testing::TestWithParam<DrawCase> {};

TEST_P(WeightedChoice, TakesTheFirstRecordWhoseRunningTotalReachesTheDraw) {
    const DrawCase& c = GetParam();
    std::vector<RandomHolder> holders;
    int i = 0;
    for (float p : c.chances) holders.push_back({i++, p});
    // With 0.5, 0.3, 0.2 the running totals are 0.5, 0.8 and 1.0: a draw of 0.79 is past 0.5 but
    // below 0.8, which gives index 1.
    EXPECT_EQ(RandomProbability::GetRandomValue(holders, c.draw), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    RandomProbability, WeightedChoice,
    ::testing::Values(DrawCase{"ZeroTakesTheFirst", {0.5f, 0.3f, 0.2f}, 0.f, 0},
                      DrawCase{"FirstTotalTakesTheFirst", {0.5f, 0.3f, 0.2f}, 0.5f, 0},
                      DrawCase{"JustPastTheFirstTotalTakesTheSecond", {0.5f, 0.3f, 0.2f}, 0.51f, 1},
                      DrawCase{
                          "JustBelowTheSecondTotalTakesTheSecond", {0.5f, 0.3f, 0.2f}, 0.79f, 1},
                      DrawCase{"PastTheSecondTotalTakesTheThird", {0.5f, 0.3f, 0.2f}, 0.81f, 2},
                      DrawCase{"OneTakesTheLast", {0.5f, 0.3f, 0.2f}, 1.f, 2},
                      // A zero chance is only taken when it comes first and the draw is 0.
                      DrawCase{"ZeroTakesALeadingZeroChance", {0.f, 1.f}, 0.f, 0},
                      DrawCase{"AboveZeroSkipsALeadingZeroChance", {0.f, 1.f}, 1e-6f, 1},
                      DrawCase{"OneSkipsATrailingZeroChance", {1.f, 0.f}, 1.f, 0},
                      // Chances that sum to less than the draw match nothing.
                      DrawCase{"FullTotalTakesTheLast", {0.2f, 0.2f}, 0.4f, 1},
                      DrawCase{"PastTheFullTotalMatchesNothing", {0.2f, 0.2f}, 0.41f, -1},
                      DrawCase{"NoChancesMatchNothing", {}, 0.f, -1}),
    ::testing::PrintToStringParamName());

TEST(RandomProbability, EvenChancesAreTakenAboutEvenly) {
    engine::Random::SetSeed(7);
    const auto holders = Levels({0.5f, 0.5f});
    int counts[2] = {};
    for (int i = 0; i < 2000; ++i) {
        const int v = RandomProbability::GetRandomValue(holders);
        ASSERT_TRUE(v == 0 || v == 1);
        ++counts[v];
    }
    // About 1000 of each are expected; 850 leaves more than six standard deviations of room.
    EXPECT_GT(counts[0], 850);
    EXPECT_GT(counts[1], 850);
}

TEST(RandomProbability, SelectionReturnsAnIntegerOfTheMatchedRange) {
    engine::Random::SetSeed(3);
    const std::vector<RandomSelection> selections{{10, 12, 0.5f}, {20, 21, 0.5f}};
    bool seen[2] = {};
    for (int i = 0; i < 200; ++i) {
        const int v =
            RandomProbability::GetRandomValue(std::span<const RandomSelection>(selections), 0.25f);
        ASSERT_TRUE(v == 10 || v == 11) << v;
        seen[v - 10] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]); // maxValue excluded, both others reached
    // 0.9 is past the first total of 0.5, and the range 20 to 21 without its maximum holds only
    // 20.
    EXPECT_EQ(RandomProbability::GetRandomValue(std::span<const RandomSelection>(selections), 0.9f),
              20);
    // The temporary vector lives until the whole expression ends, so the span stays valid during
    // the call.
    EXPECT_EQ(
        RandomProbability::GetRandomValue(
            std::span<const RandomSelection>(std::vector<RandomSelection>{{1, 5, 0.1f}}), 0.5f),
        -1);
}

} // namespace
