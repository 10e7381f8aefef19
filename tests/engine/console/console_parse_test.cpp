// Commands and their arguments: plain types, quotes, optional and rest-of-line parameters,
// custom parsers, results, and the errors of unknown commands, bad arguments and failures.
#include "console_fixture.h"

#include <algorithm>
#include <deque>
#include <optional>

namespace engine::test {
namespace {

// Serves twice: as a row of the table and, in the test, as the place where the command's received
// values are put. The values of a row count only when its error is null.
struct ParseCase {
    const char* line;
    const char* error; // a fragment of the error, or null when the line is good
    // the values the command receives from a good line
    int i = 0;
    float f = 0;
    bool b = false;
    const char* s = "";
};

// GoogleTest finds this by argument-dependent lookup and shows the command line in its messages
// instead of the struct's raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.line; }

const ParseCase PARSE_CASES[] = {
    {"t.args 5 1.5 true hello", nullptr, 5, 1.5f, true, "hello"},
    {"t.args -7 +2 off \"two  words\"", nullptr, -7, 2.f, false, "two  words"},
    {"T.Args +3 -0.25 YES 'single \"quoted\"'", nullptr, 3, -0.25f, true, "single \"quoted\""},
    {"t.args 0 1e3 0 \"say \\\"hi\\\" \\\\ bye\"", nullptr, 0, 1000.f, false, "say \"hi\" \\ bye"},
    {"  t.args\t2147483647 0 1 don't  ", nullptr, 2147483647, 0.f, true, "don't"},
    {"t.args 1 1 true \"\"", nullptr, 1, 1.f, true, ""},
    {"t.args x 1 true s", "t.args: bad argument 1 'x': not a number"},
    {"t.args 1.5 1 true s", "bad argument 1 '1.5': not a whole number"},
    {"t.args 0x10 1 true s", "bad argument 1 '0x10': not a number"},
    {"t.args 99999999999 1 true s",
     "bad argument 1 '99999999999': expected a whole number from -2147483648 to 2147483647"},
    {"t.args 1 1.5x true s", "t.args: bad argument 2 '1.5x': not a number"},
    {"t.args 1 nan true s", "bad argument 2 'nan': not a number"},
    {"t.args 1 inf true s",
     "bad argument 2 'inf': expected a number from -3.40282e+38 to 3.40282e+38"},
    {"t.args 1 1e99 true s",
     "bad argument 2 '1e99': expected a number from -3.40282e+38 to 3.40282e+38"},
    {"t.args 1 1e400 true s",
     "bad argument 2 '1e400': expected a number from -3.40282e+38 to 3.40282e+38"},
    {"t.args 1 1 maybe s", "t.args: bad argument 3 'maybe': expected true or false"},
    {"t.args 1 1 true", "t.args: missing argument 4 <string>"},
    {"t.args", "t.args: missing argument 1 <int>"},
    {"t.args 1 1 true s extra more", "t.args: too many arguments, from 'extra' on"},
    {"t.args 1 1 true \"open", "unterminated quote at column 17"},
};

// The console fixture supplies the clean console and the log; the second base supplies the row to
// run.
class ConsoleParseTest : public ConsoleTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ConsoleParseTest, ArgumentsAreParsedOrTheCommandIsNotRun) {
    const ParseCase& c = GetParam();
    int calls = 0;
    ParseCase got{};
    // The string is kept apart from `got`, whose `s` is a bare pointer and could not own the text.
    std::string text;
    // The command captures this test's locals by reference, so it may run only within this body.
    Console::Register("t.args", "four typed arguments",
                      [&](int i, float f, bool b, const std::string& s) {
                          ++calls;
                          got.i = i;
                          got.f = f;
                          got.b = b;
                          text = s;
                      });
    // Execute() must return true exactly for the rows that carry no error.
    EXPECT_EQ(Console::Execute(c.line), c.error == nullptr);
    if (!c.error) {
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(got.i, c.i);
        // Exact comparison is fine here, as the float values in the table have exact binary forms.
        EXPECT_EQ(got.f, c.f);
        EXPECT_EQ(got.b, c.b);
        EXPECT_EQ(text, c.s);
        EXPECT_TRUE(Errors().empty());
    } else {
        EXPECT_EQ(calls, 0);
        // An assertion rather than an expectation, since the next line indexes the first error.
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_NE(Errors()[0].find(c.error), std::string::npos) << Errors()[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ConsoleParseTest, ::testing::ValuesIn(PARSE_CASES));

TEST_F(ConsoleTest, ABadArgumentErrorShowsTheUsage) {
    Console::Register("t.pair", "two numbers", [](int, std::optional<int>) {});
    Console::Execute("t.pair one");
    ASSERT_EQ(Errors().size(), 1u);
    // In the usage text a required parameter stands in angle brackets and an optional one in
    // square brackets.
    EXPECT_EQ(Errors()[0], "t.pair: bad argument 1 'one': not a number; usage: t.pair <int> [int]");
}

TEST_F(ConsoleTest, AnUnknownCommandIsReportedAndNothingRuns) {
    int calls = 0;
    Console::Register("t.known", "", [&] { ++calls; });
    EXPECT_FALSE(Console::Execute("t.unknown 1 2"));
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "unknown command 't.unknown'; 'help' lists the commands");
    // A blank line counts as success and adds no error, so the count below is still the one from
    // the unknown command.
    EXPECT_TRUE(Console::Execute("   ")); // an empty line is no command
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(ConsoleTest, OptionalAndRestOfLineParameters) {
    std::vector<std::string> seen;
    // A parameter that is left out arrives as an empty optional, which the command notes as -1 or
    // "(none)".
    Console::Register("t.say", "", [&](std::optional<int> times, std::optional<RestOfLine> text) {
        seen.push_back(std::to_string(times.value_or(-1)) + "|" + (text ? text->text : "(none)"));
    });
    EXPECT_TRUE(Console::Execute("t.say"));
    EXPECT_TRUE(Console::Execute("t.say 2"));
    // Spaces around the rest of the line are trimmed, but those inside it are kept, three of them
    // between "hello" and "big".
    EXPECT_TRUE(Console::Execute("t.say 3   hello   big \"world\"  "));
    EXPECT_TRUE(Console::Execute("t.say 4 \"a;b\""));
    // An optional number is not skipped when the word does not fit: "many" is a bad number, not
    // the start of the text, so nothing is added to `seen`.
    EXPECT_FALSE(Console::Execute("t.say many words"));
    // Quotes are read in the rest of the line as in any word: they group, and are not kept.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"-1|(none)", "2|(none)", "3|hello   big world", "4|a;b"}));
}

// A game type named by its index or its name, as the currency arguments are.
struct Coin : Object {
    explicit Coin(std::string name) { SetName(std::move(name)); }
    int count = 0;
};
// Has no parser, so a command can be registered with it but not run.
struct Gem {};

class CustomParserTest : public ConsoleTest {
protected:
    CustomParserTest() {
        coins.emplace_back("Gold");
        coins.emplace_back("Silver");
        // A parser either sets `out` and returns true, or sets `error` and returns false; the
        // console puts the command and argument number in front of that reason.
        Console::AddParser<Coin*>([this](std::string_view word, Coin*& out, std::string& error) {
            // A word matches by name or by decimal index, so "Gold" and "0" both give the first
            // coin.
            for (size_t i = 0; i < coins.size(); ++i)
                if (word == coins[i].Name() || word == std::to_string(i)) {
                    out = &coins[i];
                    return true;
                }
            error = "no coin named '" + std::string(word) + "'";
            return false;
        });
        Console::Register("coin.add", "adds to a coin's count",
                          [](Coin* coin, int amount) { coin->count += amount; });
    }
    // A deque does not move its elements when it grows at the end, so pointers given out by the
    // parser stay valid.
    std::deque<Coin> coins;
};

TEST_F(CustomParserTest, ResolvesTheGamesOwnTypes) {
    EXPECT_TRUE(Console::Execute("coin.add Silver 5"));
    EXPECT_TRUE(Console::Execute("coin.add 0 2"));
    EXPECT_EQ(coins[0].count, 2);
    EXPECT_EQ(coins[1].count, 5);
}

TEST_F(CustomParserTest, AWordThatNamesNothingFailsWithTheParsersReason) {
    EXPECT_FALSE(Console::Execute("coin.add Gem 5"));
    // A sum of zero shows that neither coin was touched.
    EXPECT_EQ(coins[0].count + coins[1].count, 0);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0],
              "coin.add: bad argument 1 'Gem': no coin named 'Gem'; usage: coin.add <Coin> <int>");
}

TEST_F(CustomParserTest, ATypeWithoutAParserIsReported) {
    int calls = 0;
    // Registering is accepted; the lack of a parser shows up only when the argument has to be
    // read.
    Console::Register("gem.cut", "", [&](Gem*) { ++calls; });
    EXPECT_FALSE(Console::Execute("gem.cut ruby"));
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("gem.cut: bad argument 1 'ruby': no parser is registered for Gem"),
              std::string::npos);
}

TEST_F(CustomParserTest, ResultsAreLogged) {
    Console::Register("t.twice", "", [](int x) { return 2 * x; });
    Console::Register("t.flag", "", [] { return true; });
    Console::Register("coin.get", "", [](Coin* coin) { return coin; });
    Console::Register("coin.none", "", []() -> Coin* { return nullptr; });
    for (const char* line : {"t.twice 4", "t.flag", "coin.get 1", "coin.none"})
        EXPECT_TRUE(Console::Execute(line));
    // Numbers and booleans are logged as text, an object pointer by the object's name and a null
    // one as "none". Index 1 is Silver.
    EXPECT_EQ(Output(), (std::vector<std::string>{"8", "true", "Silver", "none"}));
}

TEST_F(ConsoleTest, AFailingCommandIsReportedAndTheConsoleGoesOn) {
    // Both kinds of exception must be caught inside Execute(), which turns them into a false
    // result and one error that starts with the command's name.
    Console::Register("t.fail", "", [] { throw CommandError("member 'x' not found"); });
    Console::Register("t.crash", "", [] { throw std::out_of_range("vector index"); });
    Console::Register("t.ok", "", [] { return 1; });
    EXPECT_FALSE(Console::Execute("t.fail"));
    EXPECT_FALSE(Console::Execute("t.crash"));
    EXPECT_TRUE(Console::Execute("t.ok"));
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"t.fail: member 'x' not found", "t.crash: vector index"}));
}

TEST_F(ConsoleTest, NamesAreCheckedAndANewRegistrationReplacesTheOld) {
    Console::Register("bad name", "", [] {});
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("'bad name' is not valid"), std::string::npos);

    Console::Register("t.cmd", "first", [] { return 1; });
    // Names are compared without regard to case, so this replaces t.cmd, with one warning, and
    // running t.cmd then gives 2 rather than 1.
    Console::Register("T.Cmd", "second", [] { return 2; });
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    Console::Execute("t.cmd");
    EXPECT_EQ(Output(), std::vector<std::string>{"2"});

    Console::Unregister("T.CMD");
    EXPECT_FALSE(Console::Execute("t.cmd"));
}

TEST_F(ConsoleTest, CommandsAndRecentOutputFeedTheOverlay) {
    Console::Register("t.twice", "doubles a number", [](int x) { return 2 * x; });
    Console::Execute("t.twice 21");
    std::vector<std::string> recent;
    for (auto& l : Console::RecentOutput()) recent.push_back(l.text);
    // Unlike the fixture's Output(), the recent output keeps the echo of the command.
    EXPECT_EQ(recent, (std::vector<std::string>{"> t.twice 21", "42"}));

    std::vector<ConsoleCommandInfo> commands = Console::Commands();
    std::vector<std::string> names;
    for (auto& c : commands) names.push_back(c.name);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Built-in commands must be listed beside the test's own, although the fixture has reset the
    // console.
    for (const char* name : {"help", "quit", "wait", "scene.list", "obj.find", "obj.list",
                             "prefs.get", "prefs.keys", "t.twice"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    auto twice =
        std::find_if(commands.begin(), commands.end(), [](auto& c) { return c.name == "t.twice"; });
    ASSERT_NE(twice, commands.end());
    // Here the usage holds the parameters alone, without the command's name.
    EXPECT_EQ(twice->usage, "<int>");
    EXPECT_EQ(twice->help, "doubles a number");
}

} // namespace
} // namespace engine::test
