// From a worker's outcome to a run, and from runs to a level's figures and marks.
#include "app/balance/balance_report.h"
#include "app/balance/level_summary.h"
#include "app/balance/run_record.h"

#include <gtest/gtest.h>

#include <signal.h>

using namespace app::balance;

namespace {

// A worker that ended by itself, with what it wrote on each stream.
WorkerOutcome Exited(int code, std::string out, std::string err = "") {
    WorkerOutcome o;
    o.end = WorkerOutcome::End::Exited;
    o.exitCode = code;
    o.out = std::move(out);
    o.err = std::move(err);
    return o;
}

// The name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores, as GoogleTest demands.
struct OutcomeCase {
    const char* name;
    WorkerOutcome outcome;
    RunRecord::Kind kind;
    std::string why;
};

class WorkerOutcomeRead : public testing::TestWithParam<OutcomeCase> {};

TEST_P(WorkerOutcomeRead, GivesTheRunAndItsCause) {
    // The 2 is the level the run was meant to play: LINE2 matches it, and a result line for level
    // 1 counts as a failure.
    RunRecord r = ReadRun(GetParam().outcome, 2);
    EXPECT_EQ(r.kind, GetParam().kind);
    EXPECT_EQ(r.why, GetParam().why);
}

// A worker that was stopped, with no output. The signal stays 0 when none is given.
WorkerOutcome Ended(WorkerOutcome::End end, int signal = 0) {
    WorkerOutcome o;
    o.end = end;
    o.signal = signal;
    return o;
}

const std::string LINE2 =
    "autoplay: level 2 Level2 won, fight 9.5 s, merges 1, equips 1, hero 7/10, coins 3\n";

// The result line may come on either stream, and the last one decides. Without a usable one the
// cause is taken from how the worker ended: a time-out counts as hung although it carries SIGKILL,
// and of several error lines the first is quoted. Exit code 0 alone does not make a run finished.
INSTANTIATE_TEST_SUITE_P(
    Balance, WorkerOutcomeRead,
    testing::Values(
        OutcomeCase{"OnStandardOutput", Exited(0, LINE2), RunRecord::Kind::Finished, ""},
        OutcomeCase{"OnStandardError", Exited(0, "", "[info] " + LINE2), RunRecord::Kind::Finished,
                    ""},
        OutcomeCase{"TheLastLineCounts",
                    Exited(0, "autoplay: level 1 Level1 won, fight 9.5 s, merges 1, equips 1, "
                              "hero 7/10, coins 3\n" +
                                  LINE2),
                    RunRecord::Kind::Finished, ""},
        OutcomeCase{"Abort", Ended(WorkerOutcome::End::Signaled, SIGABRT), RunRecord::Kind::Crashed,
                    "killed by signal 6 (SIGABRT)"},
        OutcomeCase{"TimeLimit", Ended(WorkerOutcome::End::TimedOut, SIGKILL),
                    RunRecord::Kind::Hung, "over the time limit, killed"},
        OutcomeCase{"ContentError",
                    Exited(1, "", "[info] start\n[error] Sword1.json: bad\n[error] more\n"),
                    RunRecord::Kind::Crashed, "exit code 1: [error] Sword1.json: bad"},
        OutcomeCase{"NoResultLine", Exited(0, "all done\n"), RunRecord::Kind::Crashed,
                    "exit code 0 without an autoplay result line"},
        OutcomeCase{"AnotherLevel",
                    Exited(0, "autoplay: level 1 Level1 won, fight 9.5 s, merges 1, equips 1, "
                              "hero 7/10, coins 3\n"),
                    RunRecord::Kind::Crashed, "played level 1 instead of 2"}),
    [](const testing::TestParamInfo<OutcomeCase>& c) { return std::string(c.param.name); });

// The values are sorted first, and the rank is p * (n - 1). For 1, 2, 3, 4 and p = 0.9 it is 2.7,
// so the result lies 0.7 of the way from 3 to 4: 3.7. One value is its own percentile, and no
// values give 0.
TEST(Percentile, InterpolatesBetweenTheClosestRanks) {
    EXPECT_DOUBLE_EQ(Percentile({4, 1, 3, 2}, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(Percentile({4, 1, 3, 2}, 0.9), 3.7);
    EXPECT_DOUBLE_EQ(Percentile({5}, 0.9), 5);
    EXPECT_DOUBLE_EQ(Percentile({}, 0.5), 0);
}

// A finished run with 2 merges, 1 equip and 10 coins, its health out of 100. A loss may be given
// health too, which the summary must not count.
RunRecord Finished(bool won, double fight, int health = 50) {
    RunRecord r;
    r.kind = RunRecord::Kind::Finished;
    r.result = {1, "L", won, fight, 2, 1, health, 100, 10};
    return r;
}

// A run without a result; the cause is a filler, as the summary tests do not look at it.
RunRecord Failed(RunRecord::Kind kind) {
    RunRecord r;
    r.kind = kind;
    r.why = "x";
    return r;
}

// All five runs are counted, but the figures rest on the three that finished: the win rate is 2 of
// 3, not 2 of 5, and the median fight is that of 10, 20 and 30.
TEST(LevelSummary, FiguresCountFinishedRunsAndFailuresApart) {
    std::vector<LevelSummary> s =
        Summarize({1}, {{Finished(true, 10, 80), Finished(false, 20, 30), Finished(true, 30, 60),
                         Failed(RunRecord::Kind::Crashed), Failed(RunRecord::Kind::Hung)}});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].runs, 5);
    EXPECT_EQ(s[0].finished, 3);
    EXPECT_EQ(s[0].wins, 2);
    EXPECT_EQ(s[0].crashed, 1);
    EXPECT_EQ(s[0].hung, 1);
    EXPECT_DOUBLE_EQ(s[0].winRate, 2.0 / 3);
    EXPECT_DOUBLE_EQ(s[0].fightMedian, 20);
    EXPECT_DOUBLE_EQ(s[0].heroHealthMedian, 60) << "a loss leaves the hero nothing: 0, 60, 80";
}

// Each level is compared with the one numbered just before it. Level 3 is marked for winning 100%
// after 80%, level 4 for the same rate with fights of 30 s after 40 s. Level 5 wins 4 of 10, below
// the 50% mark.
TEST(LevelSummary, MarksWhereTheCurveBreaks) {
    auto runs = [](int wins, int losses, double fight) {
        std::vector<RunRecord> r;
        for (int i = 0; i < wins; ++i) r.push_back(Finished(true, fight));
        for (int i = 0; i < losses; ++i) r.push_back(Finished(false, fight));
        return r;
    };
    // The list skips level 6, so the last entry, at index 5, is level 7. Its short, always won
    // fights would look easier than level 5 if neighbours in the list were compared.
    std::vector<LevelSummary> s = Summarize({1, 2, 3, 4, 5, 7}, {
                                                                    runs(10, 0, 30), // 100%
                                                                    runs(8, 2, 40),  // 80%
                                                                    runs(10, 0, 40), // easier
                                                                    runs(10, 0, 30), // shorter
                                                                    runs(4, 6, 50),  // low
                                                                    runs(10, 0, 10), // not next
                                                                });
    EXPECT_TRUE(s[0].marks.empty());
    EXPECT_TRUE(s[1].marks.empty());
    EXPECT_EQ(s[2].marks, std::vector<std::string>{"easier than 2"});
    EXPECT_EQ(s[3].marks, std::vector<std::string>{"easier than 3"});
    EXPECT_EQ(s[4].marks, std::vector<std::string>{"win rate < 50%"});
    EXPECT_TRUE(s[5].marks.empty()) << "level 6 was not played, so 7 is compared with nothing";
}

// The fights of 10 and 20 s give a median of 15 and a 90th percentile of 10 + 0.9 * 10 = 19.
// Health is 50 for the win and 0 for the loss, so its median is 25. A win rate of exactly 0.5 gets
// no mark. Level 2 has no runs and still gets a row, of zeros and a mark.
TEST(BalanceCsv, HasOneRowPerLevelUnderItsColumns) {
    std::vector<LevelSummary> s =
        Summarize({1, 2}, {{Finished(true, 10), Finished(false, 20)}, {}});
    // The comma and the quotes force the field into quotes, with each inner quote doubled.
    s[0].scene = "Level, \"one\""; // a scene name that must be quoted
    std::string csv = FormatCsv(s);
    EXPECT_EQ(csv, std::string(CSV_HEADER) + "\n" +
                       "1,\"Level, \"\"one\"\"\",2,2,1,0.500,15.00,19.00,2.0,1.0,25.0,10.0,0,0,\n"
                       "2,,0,0,0,0.000,0.00,0.00,0.0,0.0,0.0,0.0,0,0,no run finished\n");
    // The check above uses CSV_HEADER itself and would follow any change to it; this one pins the
    // column names and their order.
    EXPECT_EQ(std::string(CSV_HEADER),
              "level,scene,runs,finished,wins,win_rate,fight_median_s,fight_p90_s,merges_median,"
              "equips_median,hero_health_median,coins_median,crashed,hung,marks");
}

} // namespace
