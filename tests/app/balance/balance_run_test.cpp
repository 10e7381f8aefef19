// The whole tool against a stand-in worker (tests/app/balance/fake_worker.cpp) on the real
// content: the same seed gives the same CSV, crashed and hung workers are counted and reported
// without stopping the tool; and the chart is a PNG of its size.
#include "app/balance/balance_chart.h"
#include "app/balance/balance_report.h"
#include "app/balance/balance_run.h"
#include "app/balance/worker_pool.h"

#include "engine/core/static_reset.h"
#include "engine/render/image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace app::balance;

namespace {

// A file that cannot be opened reads as an empty string without an error, so comparing two files
// proves little unless one is also checked for content.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class BalanceRun : public testing::Test {
protected:
    // The failure switches live in this process's environment, which the workers inherit; one left
    // set would make workers of later tests crash, hang or exit too.
    void TearDown() override {
        for (const char* v :
             {"FAKE_WORKER_CRASH_LEVEL", "FAKE_WORKER_HANG_LEVEL", "FAKE_WORKER_EXIT_LEVEL"})
            unsetenv(v);
        engine::ResetStaticState();
    }

    BalanceOptions Options(int first, int last, int runs) {
        BalanceOptions o;
        o.firstLevel = first;
        o.lastLevel = last;
        o.runs = runs;
        o.jobs = 4;
        o.contentDir = std::string(MA_SOURCE_DIR) + "/content";
        return o;
    }

    // Runs the tool; its table (standard output) in `table`, what it said on standard error in
    // `log`.
    int Play(const BalanceOptions& o, const std::string& program = MA_FAKE_WORKER) {
        // Both streams are captured before the tool starts and taken back once it returns. Each
        // call overwrites `table` and `log`, so they describe the latest run alone.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int code = RunBalance(o, program);
        table = testing::internal::GetCapturedStdout();
        log = testing::internal::GetCapturedStderr();
        return code;
    }

    // Works on its own copy of the options, so the caller's `csv` stays as it was. The old file is
    // removed first, or a CSV left by an earlier run could pass for this one's.
    std::string Csv(BalanceOptions o, const std::string& name) {
        o.csv = std::string(MA_BALANCE_TEST_OUTPUT) + "/" + name;
        std::filesystem::remove(o.csv);
        EXPECT_EQ(Play(o), 0) << log;
        return ReadFile(o.csv);
    }

    std::string table, log;
};

TEST_F(BalanceRun, TheSameSeedGivesTheSameCsvWhateverTheJobs) {
    BalanceOptions o = Options(1, 3, 12);
    o.seed = 7;
    std::string first = Csv(o, "same_seed_a.csv");
    // With one job the 36 runs follow one another, with four they overlap; equal files show that
    // neither seeds nor rows depend on which run ends first.
    o.jobs = 1;
    std::string second = Csv(o, "same_seed_b.csv");
    EXPECT_EQ(first, second);
    // Level 1, its scene, 12 runs, 12 finished. This also rules out that the two files matched
    // because both were empty.
    EXPECT_NE(first.find("1,Level1,12,12,"), std::string::npos) << first;
    o.seed = 8;
    EXPECT_NE(Csv(o, "other_seed.csv"), first) << "another seed plays other runs";
}

TEST_F(BalanceRun, CrashedAndHungWorkersAreCountedAndReported) {
    setenv("FAKE_WORKER_CRASH_LEVEL", "2", 1);
    setenv("FAKE_WORKER_HANG_LEVEL", "3", 1);
    BalanceOptions o = Options(1, 3, 3);
    // The hung workers sleep for ever, so this limit is what ends them. Level 1 still finishes,
    // which is why Csv can expect the tool to return 0.
    o.timeLimit = 0.5;
    std::string csv = Csv(o, "failures.csv");
    std::istringstream rows(csv);
    std::string header, level1, level2, level3;
    std::getline(rows, header);
    std::getline(rows, level1);
    std::getline(rows, level2);
    std::getline(rows, level3);
    EXPECT_NE(level1.find(",3,3,"), std::string::npos) << "every run finished: " << level1;
    EXPECT_NE(level2.find(",3,0,0,"), std::string::npos) << level2;
    // The two numbers before the error text are crashed, then hung: 3,0 for level 2 here and 0,3
    // for level 3 below.
    EXPECT_NE(level2.find(",3,0,no run finished"), std::string::npos) << "3 crashed: " << level2;
    EXPECT_NE(level3.find(",0,3,no run finished"), std::string::npos) << "3 hung: " << level3;
    EXPECT_NE(table.find("level 2: 3 runs killed by signal 6 (SIGABRT)"), std::string::npos)
        << table;
    EXPECT_NE(table.find("level 3: 3 runs over the time limit, killed"), std::string::npos)
        << table;
    // Run 0 of level 2 is the first to crash, so the report must give that run's own seed, derived
    // from the tool's seed, the level and the run.
    EXPECT_NE(table.find("--seed " + std::to_string(RunSeed(1, 2, 0)) + " --start-level 2"),
              std::string::npos)
        << "the first failed run can be played again: " << table;
}

// Five workers fail with the same error and the report folds them into one line, quoting the
// worker's [error] line and not the [info] line before it. With nothing finished the tool returns
// 1, unlike the test above, where level 1 finished.
TEST_F(BalanceRun, AWorkerErrorIsReportedOncePerLevelAndEveryRunFailingFailsTheTool) {
    setenv("FAKE_WORKER_EXIT_LEVEL", "1", 1);
    EXPECT_EQ(Play(Options(1, 1, 5)), 1);
    EXPECT_NE(table.find("level 1: 5 runs exit code 1: [error] Sword1.json: something is wrong"),
              std::string::npos)
        << table;
    EXPECT_NE(log.find("no run finished"), std::string::npos) << log;
}

TEST_F(BalanceRun, AProgramThatCannotStartCountsAsCrashedRuns) {
    EXPECT_EQ(Play(Options(1, 1, 2), "/nonexistent/merge-arena"), 1);
    EXPECT_NE(table.find("level 1: 2 runs /nonexistent/merge-arena could not be started: No such "
                         "file or directory"),
              std::string::npos)
        << table;
}

TEST_F(BalanceRun, BadContentIsReportedOnceBeforeAnyRun) {
    BalanceOptions o = Options(1, 1, 50);
    o.contentDir = std::string(MA_BALANCE_TEST_OUTPUT) + "/no-such-content";
    EXPECT_EQ(Play(o), 1);
    EXPECT_EQ(table, "") << "no run was played";
    EXPECT_NE(log.find("cannot be played: build.json: no such file"), std::string::npos) << log;
    size_t first = log.find("build.json");
    // The search resumes at the end of the line with the first mention, so a repeat within that
    // line is allowed and one on a later line is not.
    EXPECT_EQ(log.find("build.json", log.find('\n', first)), std::string::npos)
        << "said once: " << log;

    // A level range beyond the content is answered with 2, apart from the 1 given for unusable
    // content or when no run finished.
    EXPECT_EQ(Play(Options(1, 99, 1)), 2);
    EXPECT_NE(log.find("--levels 1-99: the content has "), std::string::npos) << log;
}

TEST_F(BalanceRun, EveryRunGetsItsOwnFreshDataFolder) {
    // The stand-in fails a run whose data folder holds anything; none may fail.
    BalanceOptions o = Options(1, 1, 8);
    EXPECT_EQ(Play(o), 0) << table << log;
    // The return code is not enough here: it stays 0 when other runs finish, so a single reused
    // folder would show up only in the table.
    EXPECT_EQ(table.find("Failed runs"), std::string::npos) << table;
}

// Drawn from summaries rather than through a run of the tool: at the exit of a process that
// has spawned workers and then drawn offscreen, the leak checker's own thread crashes now and
// then while stopping the GL driver's threads ("Tracer caught signal 11", about one run in 30).
TEST_F(BalanceRun, TheChartIsAPngOfItsSize) {
    std::vector<LevelSummary> levels(3);
    for (int i = 0; i < 3; ++i) {
        levels[size_t(i)].level = i + 1;
        levels[size_t(i)].scene = "Level" + std::to_string(i + 1);
        levels[size_t(i)].runs = levels[size_t(i)].finished = 4;
        levels[size_t(i)].wins = 4 - i;
        levels[size_t(i)].winRate = (4 - i) / 4.0;
        levels[size_t(i)].fightMedian = 30 + 5 * i;
    }
    const std::string plot = std::string(MA_BALANCE_TEST_OUTPUT) + "/balance_chart.png";
    std::filesystem::remove(plot);
    std::string error;
    bool drawn = DrawChart(levels, "levels 1-3", plot, error);
    if (!drawn && error.find("no offscreen drawing on this machine") != std::string::npos)
        GTEST_SKIP() << error;
    ASSERT_TRUE(drawn) << error;
    engine::Image image;
    ASSERT_TRUE(engine::LoadPng(plot, image, error)) << error;
    EXPECT_EQ(image.width, CHART_WIDTH);
    EXPECT_EQ(image.height, CHART_HEIGHT);
    // Drawn, not blank: the background in a corner, and the bars' green somewhere.
    engine::Color corner = image.Pixel(2, 2);
    EXPECT_GT(corner.b, 0.08f);
    EXPECT_LT(corner.b, 0.2f);
    // Looks at every fourth pixel each way, one in 16, so 100 hits stand for roughly 1600 green
    // pixels.
    int green = 0;
    for (int y = 0; y < image.height; y += 4)
        for (int x = 0; x < image.width; x += 4) {
            engine::Color c = image.Pixel(x, y);
            green += c.g > 0.6f && c.r < 0.4f && c.b < 0.5f;
        }
    EXPECT_GT(green, 100) << "win-rate bars";
}

TEST(WorkerPool, RunsEveryCommandWithAtMostItsJobsAndKillsWhatOutlivesTheLimit) {
    std::vector<std::vector<std::string>> commands = {
        {"/bin/echo", "out"}, {"/bin/sleep", "30"}, {"/bin/false"}};
    std::vector<WorkerOutcome> outcomes(commands.size());
    // Outcomes are stored by command index because they arrive as commands end, not as listed.
    // With two jobs, false has to wait for echo's place, while sleep is cut off at 0.3 s of its
    // 30.
    WorkerPool(2, 0.3).Run(commands, [&](size_t i, WorkerOutcome&& o) { outcomes[i] = o; });
    EXPECT_EQ(outcomes[0].end, WorkerOutcome::End::Exited);
    EXPECT_EQ(outcomes[0].out, "out\n");
    EXPECT_EQ(outcomes[1].end, WorkerOutcome::End::TimedOut);
    EXPECT_EQ(outcomes[2].end, WorkerOutcome::End::Exited);
    EXPECT_EQ(outcomes[2].exitCode, 1);
}

} // namespace
