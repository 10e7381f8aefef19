// The balance command line: what each option accepts, and the message of each bad value.
#include "app/balance/balance_options.h"

#include <gtest/gtest.h>

#include <thread>

using namespace app::balance;

namespace {

// Parses `merge-arena balance <args>`; the error text, or "" when the options are good.
std::string Parse(std::vector<std::string> args, BalanceOptions& out) {
    // A new parser and new typed values for each call, so no option carries over from an earlier
    // one. The caller's out may be reused.
    CLI::App cli;
    TypedBalanceOptions typed;
    AddBalanceCommand(cli, typed);
    // The subcommand's name goes first, then the order is turned round: "--runs", "0" reaches the
    // parser as "0", "--runs", "balance".
    args.insert(args.begin(), "balance");
    std::reverse(args.begin(), args.end()); // CLI11 takes the arguments last to first
    // CLI11 throws on what it rejects itself, so the messages tested here come from
    // ReadBalanceOptions. A bad value must therefore get through this call as typed.
    cli.parse(args);
    return ReadBalanceOptions(typed, out).value_or("");
}

// The args leave out "balance", which Parse adds. The error is the whole message, not a part of
// it.
struct BadCase {
    std::vector<std::string> args;
    std::string error;
};

class BadBalanceOption : public testing::TestWithParam<BadCase> {};

// Compares for equality, so a change of wording in a message has to be made in the cases too.
TEST_P(BadBalanceOption, SaysWhatWasExpected) {
    BalanceOptions o;
    EXPECT_EQ(Parse(GetParam().args, o), GetParam().error);
}

// The values sit at or past an edge: "1-" leaves an empty second number, "-3" is quoted whole
// instead of being read as a range with no start, and a seed of "-1" must not wrap round to a huge
// unsigned number.
INSTANTIATE_TEST_SUITE_P(
    Balance, BadBalanceOption,
    testing::Values(
        BadCase{{"--levels", "5-2"},
                "--levels '5-2': the first level is after the last; expected A-B with A <= B"},
        BadCase{{"--levels", "0"},
                "--levels '0': '0' is not a level number from 1 to 9999; expected N or A-B, e.g. "
                "1-12"},
        BadCase{{"--levels", "1-"},
                "--levels '1-': '' is not a level number from 1 to 9999; expected N or A-B, e.g. "
                "1-12"},
        BadCase{{"--levels", "-3"},
                "--levels '-3': '-3' is not a level number from 1 to 9999; expected N or A-B, "
                "e.g. 1-12"},
        BadCase{{"--levels", ""},
                "--levels '': '' is not a level number from 1 to 9999; expected N or A-B, e.g. "
                "1-12"},
        BadCase{{"--strategy", "smart"},
                "--strategy 'smart': unknown strategy; expected bot, idle or random"},
        BadCase{{"--runs", "0"}, "--runs '0': expected a whole number from 1 to 100000"},
        BadCase{{"--runs", "2.5"}, "--runs '2.5': not a whole number"},
        BadCase{{"--jobs", "1000"}, "--jobs '1000': expected a whole number from 1 to 256"},
        BadCase{{"--seed", "-1"},
                "--seed '-1': expected a whole number from 0 to 18446744073709551615"},
        BadCase{{"--time-limit", "0"}, "--time-limit '0': expected a number from 0.1 to 3600"},
        BadCase{{"--csv", ""}, "--csv '': empty: give the CSV file to write"},
        BadCase{{"--content", ""}, "--content '': empty: give the content folder"}));

TEST(BalanceOptions, DefaultsPlayEveryLevelOnEveryCore) {
    BalanceOptions o;
    ASSERT_EQ(Parse({}, o), "");
    EXPECT_EQ(o.firstLevel, 1);
    EXPECT_FALSE(o.lastLevel.has_value()) << "up to the content's last level";
    EXPECT_EQ(o.runs, 20);
    EXPECT_EQ(o.strategy, Strategy::Bot);
    // hardware_concurrency may return 0 when the count is unknown; the tool must still have one
    // job.
    EXPECT_EQ(o.jobs, std::max(1, int(std::thread::hardware_concurrency())));
    EXPECT_EQ(o.seed, 1u);
}

TEST(BalanceOptions, ReadsRangesStrategiesAndFiles) {
    BalanceOptions o;
    ASSERT_EQ(Parse({"--levels", "4", "--strategy", "random", "--jobs", "2", "--csv", "a.csv"}, o),
              "");
    // A single number sets both ends of the range.
    EXPECT_EQ(o.firstLevel, 4);
    EXPECT_EQ(o.lastLevel, 4);
    EXPECT_EQ(o.strategy, Strategy::Random);
    EXPECT_EQ(o.jobs, 2);
    EXPECT_EQ(o.csv, "a.csv");
    // Reads into the same options again, so the range 4 to 4 must be replaced by 2 to 12. The seed
    // is the largest 64-bit unsigned value, which a signed or floating-point step on the way would
    // spoil.
    ASSERT_EQ(
        Parse({"--levels", "2-12", "--strategy", "idle", "--seed", "18446744073709551615"}, o), "");
    EXPECT_EQ(o.firstLevel, 2);
    EXPECT_EQ(o.lastLevel, 12);
    EXPECT_EQ(o.strategy, Strategy::Idle);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
}

} // namespace
