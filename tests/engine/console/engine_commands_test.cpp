// The engine's own commands: help, scene.list, obj.find, obj.list, prefs.get and prefs.keys.
#include "console_fixture.h"
#include "engine/prefs/prefs.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

// The listing is compared with Commands() by size, so it must print one line per registered
// command and nothing else. Usage text is derived from the handler's parameter types: std::string
// and int become "<string> <int>", and an optional argument shows in square brackets, as quit's
// does.
TEST_F(ConsoleTest, HelpListsEveryCommandWithItsUsageAndHelp) {
    Console::Register("meta.currency.add", "adds to a currency", [](std::string, int) {});
    Console::Execute("help");
    Lines out = Output();
    EXPECT_EQ(out.size(), Console::Commands().size());
    EXPECT_NE(
        std::find(out.begin(), out.end(), "meta.currency.add <string> <int> - adds to a currency"),
        out.end());
    EXPECT_NE(std::find(out.begin(), out.end(),
                        "quit [int] - ends the run with the exit code (0 if left out)"),
              out.end());

    // Output() gathers what has been logged so far, so the log is emptied before the next command
    // is checked alone.
    log.Clear();
    // The filter is a prefix that ignores case: "Prefs.G" matches prefs.get but not prefs.keys or
    // prefs.set.
    Console::Execute("help Prefs.G");
    EXPECT_EQ(Output(),
              (Lines{"prefs.get <string> - shows the kind and value of a preferences entry"}));

    log.Clear();
    Console::Execute("help zzz");
    EXPECT_EQ(Output(), (Lines{"no command starts with 'zzz'; 'help' lists them all"}));
}

// The leading number is the position among all created scenes, counting those not loaded.
// "Loading" holds position 2 and is left out, so Level1 still shows as 3. Level1 was created
// without a build index, so its line has no "(build ...)" part.
TEST_F(ConsoleTest, SceneListShowsLoadedScenesInLoadOrderWithTheActiveOneMarked) {
    world.CreateScene("Project", 0);
    Scene* ui = world.CreateScene("UI", 1);
    world.CreateScene("Loading", 3)->SetLoaded(false);
    world.CreateScene("Level1");
    world.SetActiveScene(ui);
    Console::Execute("scene.list");
    EXPECT_EQ(Output(), (Lines{"0: Project (build 0)", "1: UI (build 1) [active]", "3: Level1"}));
}

TEST_F(ConsoleTest, SceneListOfAnEmptyWorld) {
    Console::Execute("scene.list");
    EXPECT_EQ(Output(), Lines{"no scenes loaded"});
}

// An empty behaviour, needed only for its type name in the component list.
struct Marker : Behaviour {};

// A path may start with the scene name or with a root object, quoted or not, and the reply repeats
// the path as it was given.
TEST_F(ConsoleTest, ObjFindShowsActiveFlagsAndComponentTypes) {
    Scene* level = world.CreateScene("Level");
    GameObject* hero = world.CreateObject("Hero", nullptr, level);
    GameObject* hand = world.CreateObject("RightHand", &hero->transform(), level);
    hand->AddComponent<Marker>();
    Console::Execute("obj.find Level/Hero/RightHand");
    // Switching off the parent leaves the hand's own flag alone, which is why the second reply
    // reads "active false (self true)".
    hero->SetActive(false);
    Console::Execute("obj.find \"Hero/RightHand\"");
    EXPECT_EQ(Output(),
              (Lines{"Level/Hero/RightHand: active true (self true), components: Transform, Marker",
                     "Hero/RightHand: active false (self true), components: Transform, Marker"}));

    EXPECT_FALSE(Console::Execute("obj.find Level/Hero/LeftHand"));
    EXPECT_EQ(Errors(), Lines{"obj.find: no object at 'Level/Hero/LeftHand'"});
}

// The four calls give 4 + 2 + 2 + 1 lines: the roots of every scene, the roots of Level, the
// children of Hero, and "no objects" for RightHand, which has no children. Inactive objects are
// listed too, with a mark.
TEST_F(ConsoleTest, ObjListShowsRootsOfScenesAndChildrenOfObjects) {
    Scene* ui = world.CreateScene("UI");
    Scene* level = world.CreateScene("Level");
    world.CreateObject("Canvas", nullptr, ui);
    GameObject* hero = world.CreateObject("Hero", nullptr, level);
    world.CreateObject("LeftHand", &hero->transform(), level)->SetActive(false);
    world.CreateObject("RightHand", &hero->transform(), level);
    world.CreateObject("Path", nullptr, level);
    world.CreateObject("Light", nullptr, world.CreateScene("Empty"))->SetActive(false);
    for (const char* line :
         {"obj.list", "obj.list Level", "obj.list Level/Hero", "obj.list Hero/RightHand"})
        Console::Execute(line);
    EXPECT_EQ(Output(), (Lines{"UI/Canvas", "Level/Hero", "Level/Path", "Empty/Light (inactive)",
                               "Level/Hero", "Level/Path", "Level/Hero/LeftHand (inactive)",
                               "Level/Hero/RightHand", "no objects"}));
    // A path that resolves to nothing is an error and makes Execute return false, unlike an object
    // without children, which is an ordinary answer.
    EXPECT_FALSE(Console::Execute("obj.list Nowhere"));
    EXPECT_EQ(Errors(), Lines{"obj.list: no scene or object at 'Nowhere'"});
}

TEST_F(ConsoleTest, PrefsCommandsShowKindsValuesAndKeys) {
    // The first prefs.keys answers "no keys", so the test relies on starting from an empty store.
    ScopedPrefs prefs;
    Console::Execute("prefs.keys");
    Prefs::SetInt("Level", 3);
    Prefs::SetFloat("Volume", 0.75f);
    // Inner quotes are printed as they are, without escapes, so the reply is meant for reading and
    // not for pasting back.
    Prefs::SetString("Name", "Hero \"One\"");
    // An entry holding an empty string must stay distinct from a missing one: the replies are
    // 'string ""' and "absent".
    Prefs::SetString("Empty", "");
    for (const char* key : {"Level", "Volume", "Name", "Empty", "Missing"})
        Console::Execute(std::string("prefs.get ") + key);
    // Keys come back sorted by name, not in the order they were set.
    Console::Execute("prefs.keys");
    EXPECT_EQ(Output(), (Lines{"no keys", "Level: int 3", "Volume: float 0.75",
                               "Name: string \"Hero \"One\"\"", "Empty: string \"\"",
                               "Missing: absent", "Empty", "Level", "Name", "Volume"}));
    // Asking for a missing key counts as an answer, so nothing may reach the error log.
    EXPECT_TRUE(Errors().empty());
}

struct PrefsSetCase {
    const char* line;
    const char* result; // the info line, or a fragment of the error
    // The result Execute should return; it also decides whether the text is matched whole or as a
    // fragment.
    bool ok = true;
};

// GoogleTest finds this overload by argument-dependent lookup and names a failing case by its
// command line instead of dumping its bytes.
void PrintTo(const PrefsSetCase& c, std::ostream* os) { *os << c.line; }

// Existing entries: "n" holds an int, "x" a float, "s" a string.
const PrefsSetCase PREFS_SET_CASES[] = {
    {"prefs.set a 42", "a: int 42"},
    {"prefs.set b -0.5", "b: float -0.5"},
    {"prefs.set c hello world", "c: string \"hello world\""},
    {"prefs.set c \"a;b\"", "c: string \"a;b\""},
    {"prefs.set c 0x10", "c: string \"0x10\""},
    {"prefs.set d 99999999999", "'99999999999' is a whole number beyond the integer range", false},
    {"prefs.set n 7", "n: int 7"},
    {"prefs.set n 2.5", "'n' holds an int entry; '2.5': not a whole number", false},
    {"prefs.set n 99999999999",
     "'n' holds an int entry; '99999999999': expected a whole number from -2147483648", false},
    {"prefs.set x 3", "x: float 3"},
    {"prefs.set x 1e39", "'x' holds a float entry; '1e39': expected a number from", false},
    {"prefs.set s 12", "s: string \"12\""},
};

class PrefsSetTest : public ConsoleTest, public ::testing::WithParamInterface<PrefsSetCase> {};

// The kind of an existing entry wins over the look of the text: 3 is stored in x as a float and 12
// in s as a string. For a new key the text decides: 42 gives an int, -0.5 a float, and 0x10
// matches neither and stays a string.
TEST_P(PrefsSetTest, AnExistingKeyKeepsItsKindAndANewOneTakesItFromTheText) {
    // Every case gets its own store, so a key written by one case cannot change the kind chosen in
    // the next.
    ScopedPrefs prefs(std::make_unique<PrefsStore>());
    Prefs::SetInt("n", 1);
    Prefs::SetFloat("x", 1.5f);
    Prefs::SetString("s", "old");
    const PrefsSetCase& c = GetParam();
    EXPECT_EQ(Console::Execute(c.line), c.ok);
    if (c.ok) {
        EXPECT_EQ(Output(), Lines{c.result});
    } else {
        // A fatal check, because the next line indexes the first error.
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_NE(Errors()[0].find(c.result), std::string::npos) << Errors()[0];
        // A refused new key, such as d, would show here as a fourth name.
        EXPECT_EQ(Prefs::Keys(), (Lines{"n", "s", "x"})); // nothing written
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, PrefsSetTest, ::testing::ValuesIn(PREFS_SET_CASES));

} // namespace
} // namespace engine::test
