// From a long run's output to its samples, the rules that say whether they stay flat, and the
// plot drawn from them.
#include "app/soak/soak_plot.h"
#include "app/soak/soak_report.h"
#include "app/soak/soak_verdict.h"
#include "game/bot/level_end_line.h"

#include "engine/core/static_reset.h"
#include "engine/render/image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace app::soak {
namespace {

using game::StatsSample;

// `count` samples, one every 50 levels, the metrics given by level count.
std::vector<StatsSample> Samples(size_t count, const std::function<game::RunStats(int64_t)>& at) {
    std::vector<StatsSample> samples;
    // Counting starts at 1, so the first sample is at level 50 and none is at level 0. A count of
    // 20 ends at level 1000, and a count of 0 gives an empty list.
    for (size_t i = 1; i <= count; ++i) samples.push_back({int64_t(i) * 50, at(int64_t(i) * 50)});
    return samples;
}

// A steady run: memory and objects swing with the level played, never up.
game::RunStats Steady(int64_t levels) {
    // `levels / 50` is the sample's number, so neighbouring samples alternate: level 50 is odd and
    // has 400 objects, level 100 is even and has 560. Memory swings the other way, which keeps the
    // metrics from rising together.
    const bool odd = levels / 50 % 2 == 1;
    return {size_t(30000 + (odd ? 40 : 0)), size_t(odd ? 400 : 560), 5, size_t(odd ? 0 : 2)};
}

// One row of the table below. `name` becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct RuleCase {
    const char* name;
    Rule rule;
    std::function<game::RunStats(int64_t)> at;
    size_t count;
    bool passed;
    int grown; // the metric judged grown, or -1
};

class SoakRule : public testing::TestWithParam<RuleCase> {};

// Checks the verdict as a whole and then each metric by itself. Both are needed: with too few
// samples the verdict fails although no metric grew.
TEST_P(SoakRule, JudgesTheSamples) {
    const RuleCase& c = GetParam();
    Verdict v = Judge(Samples(c.count, c.at), c.rule);
    EXPECT_EQ(v.Passed(), c.passed);
    // A `grown` of -1 equals no index, so then every metric must be judged flat. Otherwise exactly
    // the named one may have grown, and a leak in one metric must not spill over to the others.
    for (size_t m = 0; m < METRICS.size(); ++m)
        EXPECT_EQ(v.metrics[m].Grew(), int(m) == c.grown) << METRICS[m].name;
}

INSTANTIATE_TEST_SUITE_P(
    Soak, SoakRule,
    testing::Values(RuleCase{"SteadyIsFlat", Rule::Flat, Steady, 20, true, -1},
                    // 3 KiB a level: 1.5 MiB between the quarters, over 2 % of 30 MiB.
                    RuleCase{"MemoryLeakIsNotFlat", Rule::Flat,
                             [](int64_t l) {
                                 auto s = Steady(l);
                                 // With 20 samples the second quarter covers levels 300 to 500 and
                                 // the last 800 to 1000. They lie 500 levels apart, which adds
                                 // 1500 KiB.
                                 s.rssKiB += size_t(l) * 3;
                                 return s;
                             },
                             20, false, 0},
                    RuleCase{"AnObjectLeftEveryFiveLevelsIsNotFlat", Rule::Flat,
                             [](int64_t l) {
                                 auto s = Steady(l);
                                 // Adds 60 to 100 objects in the second quarter and 160 to 200 in
                                 // the last. The 100 more must show through a swing of 160 between
                                 // neighbouring samples.
                                 s.objects += size_t(l / 5);
                                 return s;
                             },
                             20, false, 1},
                    RuleCase{"WarmUpGrowthIsNotJudged", Rule::Flat,
                             [](int64_t l) {
                                 auto s = Steady(l);
                                 // Memory starts 3500 KiB low at level 50 and is still 1500 KiB
                                 // low at level 250, the fifth of 20 samples. The whole climb thus
                                 // stays inside the first quarter, which the rule doesn't compare.
                                 if (l <= 250)
                                     s.rssKiB -= 4000 - size_t(l) * 10; // the caches filling
                                 return s;
                             },
                             20, true, -1},
                    RuleCase{"TasksPilingUpBreakTheBound", Rule::Bounded,
                             [](int64_t l) {
                                 auto s = Steady(l);
                                 // One more task with each sample: 6 at level 50, 17 at level 600,
                                 // the last of the 12.
                                 s.tasks += size_t(l / 50);
                                 return s;
                             },
                             12, false, 2},
                    RuleCase{"SteadyStaysInTheBound", Rule::Bounded, Steady, 12, true, -1},
                    RuleCase{"TooFewSamplesFail", Rule::Flat, Steady, MIN_SAMPLES - 1, false, -1},
                    RuleCase{"NoRuleNeedsNoSamples", Rule::None, Steady, 0, true, -1}),
    [](const testing::TestParamInfo<RuleCase>& tested) { return std::string(tested.param.name); });

TEST(SoakRule, FlatComparesTheSecondQuarterWithTheLast) {
    Verdict v = Judge(Samples(8, Steady), Rule::Flat);
    // The windows are half-open index ranges. Of 8 samples, [2, 4) is compared with [6, 8), that
    // is levels 150 and 200 with 350 and 400.
    EXPECT_EQ(v.windows.beforeFirst, 2u);
    EXPECT_EQ(v.windows.beforeEnd, 4u);
    EXPECT_EQ(v.windows.afterFirst, 6u);
    EXPECT_EQ(v.windows.afterEnd, 8u);
    // Each window holds one odd and one even sample, so the swing cancels out: (400 + 560) / 2 =
    // 480. The limit is then 552 + 3 = 555.
    EXPECT_DOUBLE_EQ(v.metrics[1].before, 480); // objects 560 and 400
    EXPECT_DOUBLE_EQ(v.metrics[1].limit, 480 * 1.15 + 3);
}

TEST(SoakLog, ReadsLevelEndsAndSamplesAmongOtherLines) {
    // The first level end has the log's prefix and the second has none, so the reader must find
    // such a line either way.
    const std::string text =
        "[info] loading\n[info] " +
        game::bot::LevelEndLine({1, "Level1", true, 20, 0, 2, 200, 300, 65}) + "\n[info] " +
        game::FormatStatsSample({2, {30244, 509, 5, 0}}) + "\n" +
        game::bot::LevelEndLine({2, "Level2", false, 30, 1, 2, 0, 300, 5}) +
        "\n[info] stats: rss 1 KiB, objects 2, tasks 3, tweens 4\n"; // asked by hand: no sample
    SoakLog log = ReadSoakLog(text);
    EXPECT_EQ(log.levelEnds, 2);
    // Only Level1 ended with `true`; the lost Level2 still counts as a level end.
    EXPECT_EQ(log.wins, 1);
    ASSERT_EQ(log.samples.size(), 1u);
    EXPECT_EQ(log.samples[0].levels, 2);
    EXPECT_EQ(log.samples[0].stats.objects, 509u);
    // Columns are right-aligned, the first 8 characters wide and the others 10, and the last row
    // ends with a newline too.
    EXPECT_EQ(FormatSampleTable(log.samples), "  levels   rss KiB   objects     tasks    tweens\n"
                                              "       2     30244       509         5         0\n");
}

TEST(SoakPlot, IsAPngOfItsSize) {
    engine::ResetStaticState();
    const std::string path = std::string(MA_SOAK_TEST_OUTPUT) + "/soak_plot.png";
    // A picture left by an earlier run would otherwise let the test pass without anything being
    // drawn.
    std::filesystem::remove(path);
    auto samples = Samples(20, Steady);
    std::string error;
    // Only a machine that can't draw offscreen skips the test. Any other error falls through to
    // the assertion below and fails it.
    if (!DrawSoakPlot(samples, Judge(samples, Rule::Flat), "soak", path, error) &&
        error.find("no offscreen drawing on this machine") != std::string::npos)
        GTEST_SKIP() << error;
    ASSERT_TRUE(error.empty()) << error;
    engine::Image image;
    ASSERT_TRUE(engine::LoadPng(path, image, error)) << error;
    EXPECT_EQ(image.width, PLOT_WIDTH);
    EXPECT_EQ(image.height, PLOT_HEIGHT);
    // Drawn, not blank: the series' green somewhere.
    int green = 0;
    // Looks at every second pixel in both directions, a quarter of the picture. More than 50 hits
    // therefore stand for a drawn line, not a few stray pixels.
    for (int y = 0; y < image.height; y += 2)
        for (int x = 0; x < image.width; x += 2) {
            engine::Color c = image.Pixel(x, y);
            green += c.g > 0.7f && c.r < 0.5f && c.b < 0.65f;
        }
    EXPECT_GT(green, 50);
    engine::ResetStaticState();
}

} // namespace
} // namespace app::soak
