// The game's console commands on the real configuration assets and currencies, and on
// damageables made in code: each command's effect and log lines, and bad arguments that fail
// with a message naming what was not found and change nothing.
#include "game/base/level_loop_events.h"
#include "game/base/object_config.h"
#include "game/console/config_members.h"
#include "game/console/console_config.h"
#include "game/console/game_console.h"
#include "game/console/stats_command.h"
#include "game/damage/damageable.h"
#include "game/events/event_manager.h"
#include "game/flow/game_config.h"
#include "game/meta/currency.h"

#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs commands as typed text and keeps their log output for the checks. The command table and
// much of the game's state are static, so they are reset on both sides of each test. Otherwise
// values set by one test would show up in the next.
class ConsoleCommandsTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the log capture is already active during
    // registration. The resets come before RegisterCommands, as the console reset after it would
    // undo the registration.
    ConsoleCommandsTest() {
        engine::ResetStaticState();
        engine::Console::ResetForTests();
        GameConsole::RegisterCommands();
    }
    // The body runs before the members are destroyed, so the resets happen while the world and the
    // log capture still exist.
    ~ConsoleCommandsTest() override {
        engine::Console::ResetForTests();
        engine::ResetStaticState();
    }

    // Runs one command; the lines it logged are in `lines`, without the echo of the command.
    bool Run(const std::string& line) {
        // Clearing first limits Logged and log.Count to the latest command.
        log.Clear();
        const bool ok = engine::Console::Execute(line);
        lines.clear();
        for (const auto& l : log.Lines())
            if (!l.text.starts_with("> ")) lines.push_back(l.text); // the console's echo
        return ok;
    }
    // Searches the whole capture, including the echoed command that Run leaves out of lines. A
    // useful fragment must therefore not occur in the typed command itself.
    bool Logged(const std::string& fragment) const { return log.Contains(fragment); }

    // The team decides how commands find the object: the hero commands pick up one on
    // Team::Player. The world owns the component, so the reference is good only as long as its
    // object lives.
    Damageable& AddDamageable(const std::string& name, Damageable::Team team) {
        auto* damageable = world.CreateObject(name)->AddComponent<Damageable>();
        damageable->SetCurrentTeam(team);
        return *damageable;
    }

    // Declared first and so destroyed last: the scoped preferences are still in place while the
    // world is torn down.
    engine::ScopedPrefs prefs;
    engine::World world;
    engine::LogCapture log;
    std::vector<std::string> lines;
};

// ---- configuration assets

TEST_F(ConsoleCommandsTest, PrintAllListsEveryConfigByIndexInLowerCase) {
    ASSERT_TRUE(Run("cfg.printall"));
    const auto configs = ObjectConfigBase::GetAllConfigs();
    // ASSERT, because the loop below indexes lines by the number of configs.
    ASSERT_EQ(lines.size(), configs.size());
    for (size_t i = 0; i < configs.size(); ++i) {
        std::string name = configs[i]->Name();
        // tolower has undefined behaviour for negative values, which a plain char may hold, hence
        // the cast to unsigned char.
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(lines[i], fmt::format("{} : {}", i, name));
    }
    // Keeps the test from passing on an empty list, where the loop would check nothing.
    EXPECT_THAT(lines, ::testing::Contains(HasSubstr(" : gameconfig")));
}

// A shown name is the declared one in lower case without its leading underscore:
// _enableDebugConsole appears as enabledebugconsole. The number in front is the index that the get
// and set commands accept in place of a name.
TEST_F(ConsoleCommandsTest, MembersPrintAllShowsNormalisedNamesAndTypes) {
    ASSERT_TRUE(Run("cfg.members.printall GameConfig"));
    EXPECT_THAT(lines, ElementsAre("fields: ", "0 : gamescene string", "1 : uiscene string",
                                   "2 : levelsorderconfig asset"));
    ASSERT_TRUE(Run("cfg.members.printall consoleconfig"));
    EXPECT_THAT(lines, ElementsAre("fields: ", "0 : enabledebugconsole bool",
                                   "1 : isautoenableifdebugbuild bool"));
}

struct GetCase {
    const char* name;
    const char* args;
    const char* expected;
};
void PrintTo(const GetCase& c, std::ostream* os) { *os << c.name; }

class MembersGetTest : public ConsoleCommandsTest, public ::testing::WithParamInterface<GetCase> {};

// Get accepts the shown name or the index. In the Index case, member 1 of gameconfig is uiscene,
// so the answer is UI. Config names match in any letter case.
TEST_P(MembersGetTest, FindsTheMemberByIndexOrShownName) {
    ASSERT_TRUE(Run(std::string("cfg.members.get ") + GetParam().args));
    EXPECT_THAT(lines, ElementsAre(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MembersGetTest,
    ::testing::Values(GetCase{"ShownName", "gameconfig gamescene", "Game"},
                      GetCase{"Index", "gameconfig 1", "UI"},
                      GetCase{"AnyCaseConfig", "GAMECONFIG gamescene", "Game"},
                      GetCase{"UnderscoreDropped", "consoleconfig isautoenableifdebugbuild",
                              "true"},
                      GetCase{"Number", "gameloopdelaysconfig afterwin", "1.5"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Zero is a valid index for both arguments and must not be taken for a missing or unreadable
// number. The expected value comes from ConfigMembers, so the test does not depend on which config
// is first.
TEST_F(ConsoleCommandsTest, MemberZeroOfConfigZeroIsTheFirstFieldOfTheFirstConfig) {
    ObjectConfigBase* first = ObjectConfigBase::GetAllConfigs().front();
    ASSERT_TRUE(Run("cfg.members.get 0 0"));
    EXPECT_THAT(lines, ElementsAre(ConfigMembers(*first).front().Value()));
}

// Writes go straight to the shared instance that the game reads. The note about saving follows the
// first change only: the second set logs a single line, which ElementsAre checks exactly.
TEST_F(ConsoleCommandsTest, SetWritesTheLoadedAssetAndSaysOnceThatNothingIsSaved) {
    ASSERT_TRUE(Run("cfg.members.set gameloopdelaysconfig afterwin 2.5"));
    EXPECT_FLOAT_EQ(GameLoopDelaysConfig::Instance()->AfterWin, 2.5f);
    EXPECT_THAT(lines, ElementsAre("GameLoopDelaysConfig.AfterWin = 2.5",
                                   "configuration changes last until the game quits; nothing is "
                                   "saved"));
    ASSERT_TRUE(Run("cfg.members.set gameloopdelaysconfig 1 0.25"));
    EXPECT_FLOAT_EQ(GameLoopDelaysConfig::Instance()->AfterLose, 0.25f);
    EXPECT_THAT(lines, ElementsAre("GameLoopDelaysConfig.AfterLose = 0.25"));
    // The field's type decides how the value is read, so a number given to a string field is
    // stored as the text 2.
    ASSERT_TRUE(Run("cfg.members.set gameconfig GameScene 2")); // a string field takes it as text
    EXPECT_EQ(GameConfig::Instance()->GameScene, "2");
}

// Set is stricter than get, which accepts the name without its underscore. Here the declared name
// is needed, though in any letter case. For a field such as AfterWin the two names differ only in
// case, so afterwin works for both.
TEST_F(ConsoleCommandsTest, SetNeedsTheDeclaredNameWhereTheShownOneDiffers) {
    EXPECT_FALSE(Run("cfg.members.set consoleconfig enabledebugconsole true"));
    EXPECT_TRUE(Run("cfg.members.set consoleconfig _ENABLEDEBUGCONSOLE true"));
    EXPECT_TRUE(ConsoleConfig::Instance()->EnableDebugConsole());
}

// A typed setter checks the field's type before writing. The value 3 would fit a float, yet the
// int setter refuses AfterWin, names the actual type and leaves 1.5 in place.
TEST_F(ConsoleCommandsTest, TypedSettersTakeOnlyTheirKindOfField) {
    ASSERT_TRUE(Run("cfg.members.set.int applicationconfig TargetFrameRate 30"));
    EXPECT_EQ(ApplicationConfig::Instance()->TargetFrameRate, 30);
    ASSERT_TRUE(Run("cfg.members.set.bool consoleconfig _isAutoEnableIfDebugBuild false"));
    EXPECT_THAT(lines, ::testing::Contains("ConsoleConfig._isAutoEnableIfDebugBuild = false"));

    EXPECT_FALSE(Run("cfg.members.set.int gameloopdelaysconfig AfterWin 3"));
    EXPECT_TRUE(Logged("AfterWin is not an integer field (it is float)"));
    EXPECT_FLOAT_EQ(GameLoopDelaysConfig::Instance()->AfterWin, 1.5f);
    EXPECT_FALSE(Run("cfg.members.set.bool applicationconfig TargetFrameRate true"));
    EXPECT_TRUE(Logged("TargetFrameRate is not a bool field (it is int)"));
    EXPECT_EQ(ApplicationConfig::Instance()->TargetFrameRate, 30);
}

struct BadCase {
    const char* name;
    const char* line;
    // Quotes or surrounding words keep these texts from matching the echoed command: nosuchconfig
    // is in the typed line, but 'nosuchconfig' in quotes can only come from the error.
    const char* named; // what the error must name
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadArgumentsTest : public ConsoleCommandsTest,
                         public ::testing::WithParamInterface<BadCase> {};

// Takes one config value and one balance before the command and compares them afterwards, so a
// command that wrote first and failed later would be caught. Exactly one error line is allowed, so
// a failure must not be reported twice.
TEST_P(BadArgumentsTest, FailWithAnErrorNamingWhatWasNotFoundAndChangeNothing) {
    const float afterWin = GameLoopDelaysConfig::Instance()->AfterWin;
    const int32_t coins = CurrencyConfig::Instance()->UsedInGame.front()->Count();
    EXPECT_FALSE(Run(GetParam().line));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(Logged(GetParam().named)) << ::testing::PrintToString(lines);
    EXPECT_FLOAT_EQ(GameLoopDelaysConfig::Instance()->AfterWin, afterWin);
    EXPECT_EQ(CurrencyConfig::Instance()->UsedInGame.front()->Count(), coins);
}

// Covers unknown names, indexes outside the list and an unreadable value. Currency names are
// case-sensitive, unlike config names, so coins does not find Coins. Currency index 4 is outside
// because the list holds only index 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadArgumentsTest,
    ::testing::Values(
        BadCase{"UnknownConfig", "cfg.members.get nosuchconfig 0", "'nosuchconfig'"},
        BadCase{"ConfigIndexTooLarge", "cfg.members.printall 999", "no configuration asset at 999"},
        BadCase{"UnknownMember", "cfg.members.get gameloopdelaysconfig nosuch", "'nosuch'"},
        BadCase{"MemberIndexTooLarge", "cfg.members.set gameloopdelaysconfig 7 1",
                "has no member 7"},
        BadCase{"ValueOfAnotherKind", "cfg.members.set gameloopdelaysconfig AfterWin soon",
                "AfterWin keeps 1.5"},
        BadCase{"CurrencyNameIsExact", "meta.currency.add coins 5", "'coins'"},
        BadCase{"CurrencyIndexOutside", "meta.currency.set 4 5", "no currency at 4"},
        BadCase{"UnknownDamageable", "game.damageable.kill Nobody", "'Nobody'"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// ---- currencies

TEST_F(ConsoleCommandsTest, CurrencyCommandsChangeBalancesByIndexOrName) {
    Currency& coins = *CurrencyConfig::Instance()->UsedInGame.front();
    const int32_t start = coins.Count();
    ASSERT_TRUE(Run("meta.currency.add Coins 25"));
    EXPECT_EQ(coins.Count(), start + 25);
    EXPECT_THAT(lines, ElementsAre(fmt::format("Coins: {}", start + 25)));
    ASSERT_TRUE(Run("meta.currency.set 0 7"));
    EXPECT_EQ(coins.Count(), 7);
    ASSERT_TRUE(Run("meta.currency.all.add 3"));
    EXPECT_EQ(coins.Count(), 10);
    ASSERT_TRUE(Run("meta.currency.all.set 40"));
    EXPECT_EQ(coins.Count(), 40);
    // 40 + 2147483647 is 40 more than an int32_t can hold, so the balance must stop at the
    // maximum.
    ASSERT_TRUE(Run("meta.currency.add Coins 2147483647")); // saturates instead of wrapping
    EXPECT_EQ(coins.Count(), INT32_MAX);
    ASSERT_TRUE(Run("meta.currency.printall"));
    EXPECT_THAT(lines, ElementsAre("0 : Coins"));
}

// ---- the hero and damageables

TEST_F(ConsoleCommandsTest, WithoutAHeroTheHeroCommandsSaySo) {
    EXPECT_TRUE(Run("g.player.kill"));
    EXPECT_THAT(lines, ElementsAre("Player not found"));
    EXPECT_TRUE(Run("g.player.immortal true"));
    EXPECT_THAT(lines, ElementsAre("Player not found"));
    EXPECT_TRUE(Run("player.damageable"));
    EXPECT_THAT(lines, ElementsAre("player not found"));
}

// The hero is found by its team, and its name is used in the replies.
TEST_F(ConsoleCommandsTest, HeroCanBeProtectedAndStillKilled) {
    Damageable& hero = AddDamageable("Hero", Damageable::Team::Player);
    ASSERT_TRUE(Run("g.player.immortal true"));
    EXPECT_TRUE(hero.IsImmortal());
    EXPECT_THAT(lines, ElementsAre("Hero immortal: true"));
    // Without an argument the command reports the current setting and does not toggle it, so the
    // answer is still true.
    ASSERT_TRUE(Run("g.player.immortal"));
    EXPECT_THAT(lines, ElementsAre("Hero immortal: true"));
    ASSERT_TRUE(Run("player.damageable"));
    EXPECT_THAT(lines, ElementsAre("Hero: HP 100/100, team Player, alive, immortal"));
    // A forced kill goes through immortality, which stops ordinary damage only, and leaves the
    // flag set.
    ASSERT_TRUE(Run("g.player.kill"));
    EXPECT_FALSE(hero.IsAlive());
    EXPECT_TRUE(hero.IsImmortal()); // still immortal after the forced kill
    EXPECT_THAT(lines, ::testing::Contains("Hero killed"));
}

// The plain name finds an object at the top level, and a path with slashes finds one below a
// parent. The checks after the first kill make sure that only the named object died.
TEST_F(ConsoleCommandsTest, DamageableKillFindsItByNameOrPath) {
    Damageable& grunt = AddDamageable("Grunt", Damageable::Team::Enemy);
    engine::GameObject* group = world.CreateObject("Enemies");
    Damageable& scout = AddDamageable("Scout", Damageable::Team::Enemy);
    scout.transform().SetParent(&group->transform());
    ASSERT_TRUE(Run("game.damageable.kill Grunt"));
    EXPECT_FALSE(grunt.IsAlive());
    EXPECT_TRUE(scout.IsAlive());
    ASSERT_TRUE(Run("game.damageable.kill Enemies/Scout"));
    EXPECT_FALSE(scout.IsAlive());
}

// After unregistering, the names are unknown to the console, so Execute returns false for them.
TEST_F(ConsoleCommandsTest, CommandsGoAwayWithTheConsole) {
    GameConsole::UnregisterCommands();
    EXPECT_FALSE(Run("cfg.printall"));
    EXPECT_FALSE(Run("meta.currency.printall"));
}

// ---- stats

TEST_F(ConsoleCommandsTest, StatsEverySamplesEveryNthLevelEndUntilStopped) {
    // These commands are registered here because the test needs them in addition to what the
    // fixture sets up.
    RegisterStatsCommands();
    std::vector<StatsSample> samples;
    // Sends one level end and collects the samples it logged. The log is cleared each time so that
    // an earlier sample is not counted again.
    auto levelEnd = [&](MainEnumEvent event) {
        log.Clear();
        EventManager::Invoke(event);
        for (const auto& l : log.Lines())
            if (auto sample = ParseStatsSample(l.text)) samples.push_back(*sample);
    };
    ASSERT_TRUE(Run("stats.every 2"));
    // Wins and failures both count as level ends. With an interval of 2, five ends give samples at
    // 2 and 4, and the fifth gives none.
    for (MainEnumEvent e : {MainEnumEvent::Win, MainEnumEvent::Fail, MainEnumEvent::Win,
                            MainEnumEvent::Win, MainEnumEvent::Fail})
        levelEnd(e);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].levels, 2);
    EXPECT_EQ(samples[1].levels, 4);
    EXPECT_EQ(samples[1].stats.objects, world.ObjectCount());
    EXPECT_GT(samples[1].stats.rssKiB, 0u);

    // Zero switches sampling off. Two more level ends follow because at an interval of 2 one of
    // them would have to produce a sample.
    ASSERT_TRUE(Run("stats.every 0"));
    levelEnd(MainEnumEvent::Win);
    levelEnd(MainEnumEvent::Win);
    EXPECT_EQ(samples.size(), 2u) << "stopped";
    EXPECT_FALSE(Run("stats.every -1"));
    EXPECT_TRUE(Logged("LEVELS must be 0 or more"));
}

// Writing and parsing must agree on the order of the four numbers, which all differ so that a swap
// shows. The prefix checks that the parser finds a sample inside a longer log line.
TEST(StatsSample, ReadsBackWhatIsWritten) {
    const StatsSample sample{1000, {30292, 542, 5, 2}};
    auto read = ParseStatsSample("[info] " + FormatStatsSample(sample));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->levels, 1000);
    EXPECT_EQ(read->stats.rssKiB, 30292u);
    EXPECT_EQ(read->stats.objects, 542u);
    EXPECT_EQ(read->stats.tasks, 5u);
    EXPECT_EQ(read->stats.tweens, 2u);
    EXPECT_FALSE(ParseStatsSample(FormatRunStats(sample.stats))) << "no level count: no sample";
    // This level count has 20 digits and is larger than a 64-bit integer can hold. The parser must
    // reject the line and not return a wrapped number.
    EXPECT_FALSE(ParseStatsSample("stats: levels 99999999999999999999, rss 1 KiB, objects 1, "
                                  "tasks 1, tweens 1"));
}

// ---- when the console is created

struct EnableCase {
    const char* name;
    bool enable;
    bool autoInDevelopment;
    bool developmentBuild;
    bool expected;
};
void PrintTo(const EnableCase& c, std::ostream* os) { *os << c.name; }

class ConsoleEnableTest : public ConsoleCommandsTest,
                          public ::testing::WithParamInterface<EnableCase> {};

// The console is enabled when it is switched on, or when the automatic setting is on and the build
// is a development build. ReleaseBuild has only the automatic setting and gets false, and AutoOff
// has only the development build and also gets false.
TEST_P(ConsoleEnableTest, EnabledInDevelopmentBuildsOrWhenSwitchedOn) {
    // The build flag is static, so the old value is kept here and put back in the last line.
    const bool development = engine::Application::IsDevelopmentBuild();
    engine::Application::SetDevelopmentBuild(GetParam().developmentBuild);
    // fmt writes a bool as true or false, which is the form the bool setter reads. The field is
    // given by its declared name with the underscore, as set requires.
    ASSERT_TRUE(Run(fmt::format("cfg.members.set.bool consoleconfig _enableDebugConsole {}",
                                GetParam().enable)));
    ASSERT_TRUE(Run(fmt::format("cfg.members.set.bool consoleconfig _isAutoEnableIfDebugBuild {}",
                                GetParam().autoInDevelopment)));
    EXPECT_EQ(ConsoleConfig::Instance()->EnableDebugConsole(), GetParam().expected);
    engine::Application::SetDevelopmentBuild(development);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleEnableTest,
                         ::testing::Values(EnableCase{"DevelopmentBuild", false, true, true, true},
                                           EnableCase{"ReleaseBuild", false, true, false, false},
                                           EnableCase{"ReleaseSwitchedOn", true, true, false, true},
                                           EnableCase{"AutoOff", false, false, true, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
} // namespace game::test
