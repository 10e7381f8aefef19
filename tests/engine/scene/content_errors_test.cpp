// Bad scene content: one error naming the file, the JSON location and what was expected; no
// crash, nothing half loaded.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/object_reader.h"
#include "engine/scene/scene_manager.h"
#include "probes.h"
#include "temp_content.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace scene_test;

namespace {

// Loads scenes that are each wrong in one way and checks that the load fails with a single clear
// error and leaves the world as it was. Every case runs through two tests: one starts from an
// empty world, the other from a world with a good scene already loaded. The fixture writes the
// build list and two templates, while the case brings only its scene text. Two plain tests at the
// end cover content that must load: comments, and event lists whose calls carry constants.
struct BadScene {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* scene; // nullptr: the scene file is missing
    const char* error; // expected in the one error line
};
// GoogleTest finds this by argument-dependent lookup, and PrintToStringParamName uses its output
// as the test's name. Without it the struct would print as raw bytes, which is not a valid name.
void PrintTo(const BadScene& c, std::ostream* os) { *os << c.name; }

// A scene whose one object has `depth` levels of children below it.
std::string NestedScene(int depth) {
    std::string tree = "{}";
    // Wraps the tree from the inside out. Depth 0 leaves one plain object, and depth 2 gives
    // {"children": [{"children": [{}]}]}.
    for (int i = 0; i < depth; ++i) tree = "{\"children\": [" + tree + "]}";
    return "{\"objects\": [" + tree + "]}";
}
// With MAX_DEPTH levels below the top object, the innermost one is just past what the reader
// accepts. The string must be a named global because its case keeps only the c_str() pointer.
const std::string TOO_DEEP = NestedScene(ObjectReader::MAX_DEPTH);

class ContentErrors : public testing::TestWithParam<BadScene> {
protected:
    ContentErrors() {
        // The journal is shared between tests, so entries from an earlier one must go before a
        // case can expect it to be empty.
        Journal().clear();
        // Maps the scene name "Bad" to its path, which is how LoadScene("Bad") finds the file the
        // case writes.
        content.Write("build.json", R"({"scenes": [{"name": "Bad", "path": "scenes/Bad.json"}]})");
        content.Write("templates/Enemy.json",
                      R"({"name": "Enemy", "components": [{"$type": "Probe"}]})");
        // This template is wrong by itself. It is there for the case that refers to it, and the
        // check for exactly one error shows that it does not disturb the others.
        content.Write("templates/Broken.json",
                      R"({"components": [{"$type": "Probe", "_speed": "fast"}]})");
    }
    // Members are destroyed in reverse order, so the content folder outlives the world that loads
    // from it.
    TempContent content;
    World world;
    LogCapture log;
};

TEST_P(ContentErrors, GiveOneClearErrorAndLoadNothing) {
    // For the missing file case nothing is written, while build.json still lists the scene.
    if (GetParam().scene) content.Write("scenes/Bad.json", GetParam().scene);
    EXPECT_EQ(world.GetService<SceneManager>().LoadScene("Bad"), nullptr);
    // Stops here if the count is wrong, so the back() in the next check has a line to read.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(GetParam().error)) << log.Lines().back().text;
    EXPECT_EQ(world.SceneCount(), 0u);
    EXPECT_EQ(world.ObjectCount(), 0u);
    // The scenes and templates use Probe components, and an empty journal shows that none of them
    // got as far as recording anything.
    EXPECT_TRUE(Journal().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrors,
    testing::Values(
        BadScene{"MissingFile", nullptr, "scenes/Bad.json: no such file"},
        BadScene{"BrokenJson", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
                 "scenes/Bad.json: invalid JSON at line 2, column 16: syntax error"},
        BadScene{"NumberTooLarge", "{\"objects\": [{\"position\": [0, 1e400, 0]}]}",
                 "scenes/Bad.json: invalid JSON at line 1, column 31: number overflow parsing "
                 "'1e400'"},
        BadScene{"KeyGivenTwice", R"({"objects": [{"name": "A", "layer": 1, "name": "B"}]})",
                 "scenes/Bad.json: invalid JSON: the key 'name' is given twice at /objects/0"},
        BadScene{"ObjectsNestedTooDeep", TOO_DEEP.c_str(),
                 "scenes/Bad.json: /objects/0/children/0/children/0/children/0/children/0/"},
        BadScene{"ValueOutOfItsBounds",
                 R"({"objects": [{"components": [{"$type": "Weapon", "_level": 9}]}]})",
                 "scenes/Bad.json: /objects/0/components/0/_level: expected a value from 1 to "
                 "5, got 9"},
        BadScene{"NotAScene", R"({"object": []})",
                 "scenes/Bad.json: /object: unknown member 'object' of a scene"},
        BadScene{"WrongTypeName", R"({"objects": [{"components": [{"$type": "Nope"}]}]})",
                 "scenes/Bad.json: /objects/0/components/0/$type: unknown component type 'Nope'"},
        BadScene{"NotAComponent", R"({"objects": [{"components": [{"$type": "Tuning"}]}]})",
                 "scenes/Bad.json: /objects/0/components/0/$type: 'Tuning' is not a component"},
        BadScene{"TransformListed", R"({"objects": [{"components": [{"$type": "Transform"}]}]})",
                 "/objects/0/components/0/$type: every object has its Transform"},
        BadScene{
            "UnknownField", R"({"objects": [{"name": "A"}, {"name": "B"},
                   {"components": [{"$type": "Probe", "_tileSize": 1}]}]})",
            "scenes/Bad.json: /objects/2/components/0/_tileSize: Probe has no field '_tileSize'"},
        BadScene{
            "WrongValue",
            R"({"objects": [{"components": [{"$type": "Probe", "_speed": "fast"}]}]})",
            R"(scenes/Bad.json: /objects/0/components/0/_speed: expected a number, got "fast")"},
        BadScene{"DanglingReference", R"({"objects": [{"name": "A", "children": [{"name": "B"}],
                   "components": [{"$type": "Probe", "_target": {"ref": "A/C"}}]}]})",
                 "scenes/Bad.json: /objects/0/components/0/_target: no object at 'A/C'"},
        BadScene{"ReferenceToAMissingComponent",
                 R"({"objects": [{"name": "A", "components": [{"$type": "Probe",
                   "_peer": {"ref": "B"}}]}, {"name": "B"}]})",
                 "scenes/Bad.json: /objects/0/components/0/_peer: object 'B' has no Probe"},
        BadScene{"UnknownObjectMember", R"({"objects": [{"name": "A", "colour": [1, 0, 0]}]})",
                 "scenes/Bad.json: /objects/0/colour: unknown member 'colour' of an object"},
        BadScene{"LayerOutOfRange", R"({"objects": [{"layer": 40}]})",
                 "scenes/Bad.json: /objects/0/layer: expected a layer from 0 to 31, got 40"},
        BadScene{"MissingTemplate", R"({"objects": [{"template": "templates/None.json"}]})",
                 "scenes/Bad.json: /objects/0/template: templates/None.json: no such file"},
        BadScene{
            "BrokenTemplate", R"({"objects": [{"template": "templates/Broken.json"}]})",
            R"(scenes/Bad.json: /objects/0/template: templates/Broken.json: /components/0/_speed: expected a number, got "fast")"},
        BadScene{
            "OverrideOfAMissingObject", R"({"objects": [{"template": "templates/Enemy.json",
                   "overrides": {"Model": {"active": false}}}]})",
            "scenes/Bad.json: /objects/0/overrides/Model: no object at 'Model' in the template"},
        BadScene{"OverrideOfAMissingComponent", R"({"objects": [{"template": "templates/Enemy.json",
                   "overrides": {"": {"components": {"Weapon": {"_level": 2}}}}}]})",
                 "scenes/Bad.json: /objects/0/overrides//components/Weapon: object 'Enemy' has no "
                 "Weapon"},
        BadScene{
            "EventCallOfAnUnknownMethod",
            R"({"objects": [{"name": "A", "components": [{"$type": "Probe",
                   "_onHit": [{"target": {"ref": "A"}, "component": "Probe", "method": "Hitt"}]}]}]})",
            "scenes/Bad.json: /objects/0/components/0/_onHit/0/method: Probe has no method 'Hitt'"},
        BadScene{
            "EventCallWithAWrongArgument",
            R"({"objects": [{"name": "A", "components": [{"$type": "Probe",
                   "_onHit": [{"target": {"ref": "A"}, "component": "Probe", "method": "Hit", "arg": "two"}]}]}]})",
            R"(scenes/Bad.json: /objects/0/components/0/_onHit/0/arg: expected an integer for method 'Hit', got "two")"}),
    testing::PrintToStringParamName());

TEST_P(ContentErrors, ABadFileLeavesEarlierScenesAlone) {
    content.Write("scenes/Good.json",
                  R"({"objects": [{"name": "Keep", "components": [{"$type": "Probe"}]}]})");
    // The good scene must be in place first, otherwise the checks below would prove nothing about
    // keeping it.
    ASSERT_TRUE(world.GetService<SceneManager>().LoadSceneFile("scenes/Good.json", "Good"));
    if (GetParam().scene) content.Write("scenes/Bad.json", GetParam().scene);
    // Single mode replaces the loaded scenes when it succeeds. A failed load must therefore be
    // found out before anything is unloaded.
    EXPECT_EQ(world.GetService<SceneManager>().LoadScene("Bad", LoadSceneMode::Single), nullptr);
    EXPECT_EQ(world.SceneCount(), 1u);
    EXPECT_TRUE(world.FindObject("Keep"));
    // Exactly one object means that Keep survived and that nothing from the bad scene was added
    // beside it.
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST(SceneContent, CommentsAreAllowed) {
    TempContent content;
    World world;
    // Standard JSON has no comments, so this covers both the line and the block form.
    content.Write("scenes/C.json",
                  "{\n  // the hero\n  \"objects\": [{\"name\": \"Hero\" /* first */}]\n}");
    EXPECT_TRUE(world.GetService<SceneManager>().LoadSceneFile("scenes/C.json", "C"));
    EXPECT_TRUE(world.FindObject("Hero"));
}

TEST(SceneContent, EventListsCallMethodsOfObjectsAndComponentsWithTheirConstants) {
    TempContent content;
    World world;
    // Button refers to Door and Lamp, which come later in the file, so references must be resolved
    // after all objects exist. The third call names no component and goes to the object itself.
    content.Write("scenes/E.json", R"({"objects": [
      {"name": "Button", "components": [{"$type": "Probe", "_onHit": [
        {"target": {"ref": "Door"}, "component": "Probe", "method": "Hit", "arg": 3},
        {"target": {"ref": "Door"}, "component": "Probe", "method": "Say", "arg": "open"},
        {"target": {"ref": "Lamp"}, "method": "SetActive", "arg": false}]}]},
      {"name": "Door", "components": [{"$type": "Probe"}]},
      {"name": "Lamp"}]})");
    ASSERT_TRUE(world.GetService<SceneManager>().LoadSceneFile("scenes/E.json", "E"));
    auto* button = world.FindObject("Button")->GetComponent<Probe>();
    auto* door = world.FindObject("Door")->GetComponent<Probe>();
    int heard = 0;
    // A listener added in code shares the event with the calls read from the file, and one
    // Invoke() runs both.
    button->_onHit.AddListener([&heard] { ++heard; });
    button->_onHit.Invoke();
    EXPECT_EQ(door->hits, 3);
    EXPECT_EQ(door->said, "open");
    EXPECT_FALSE(world.FindObject("Lamp")->ActiveSelf());
    EXPECT_EQ(heard, 1);

    // A call whose target is gone is skipped.
    world.DestroyImmediate(world.FindObject("Door"));
    // Two of the three calls pointed at Door. The count going from 1 to 2 shows that skipping them
    // does not stop the listener. The door pointer is dangling by now and must not be read.
    button->_onHit.Invoke();
    EXPECT_EQ(heard, 2);
}

} // namespace
