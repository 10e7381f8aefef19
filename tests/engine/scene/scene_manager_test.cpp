/*
 * Loads and unloads scenes in a World whose content the fixture writes as JSON, then checks the
 * object tree, the journal filled by the probes and the captured log. LoadScene has its scene
 * ready when it returns. The asynchronous calls return an operation that advances as world.Frame()
 * runs, so those tests run frames before they look at the result. A request for an unknown scene
 * is the exception, since it has failed before any frame.
 */
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "probes.h"
#include "temp_content.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace scene_test;

namespace {

// Construction follows declaration order: the content exists before the world and outlives it, and
// the log capture comes last and goes first. The files are written in the constructor body, when
// all three exist.
class SceneManagerTest : public testing::Test {
protected:
    SceneManagerTest() {
        // The journal is shared by the whole process, so lines left by an earlier test would break
        // the exact comparisons.
        Journal().clear();
        // An entry's position is its build index: Main is 0, Level1 is 1 and Level2 is 2.
        content.Write("build.json", R"({"scenes": [
            {"name": "Main", "path": "scenes/Main.json"},
            {"name": "Level1", "path": "scenes/Level1.json"},
            {"name": "Level2", "path": "scenes/Level2.json"}]})");
        content.Write("templates/Enemy.json",
                      R"({"name": "Enemy", "components": [{"$type": "Probe"}],
                                                 "children": [{"name": "Model"}]})");
        // Hero refers to two objects written after it, one of them a child that exists only
        // through the Enemy template. Hidden is inactive, so its probe must leave no journal line.
        content.Write("scenes/Main.json", R"({"objects": [
            {"name": "Hero", "tag": "Player", "layer": 8,
             "components": [{"$type": "Probe", "_target": {"ref": "Enemy1/Model"}, "_peer": {"ref": "Camera"}}]},
            {"name": "Camera", "components": [{"$type": "Probe"}]},
            {"template": "templates/Enemy.json", "name": "Enemy1", "position": [3, 0, 5],
             "overrides": {"": {"components": {"Probe": {"_speed": 4, "_target": {"ref": "Hero"}}}}}},
            {"name": "Hidden", "active": false, "components": [{"$type": "Probe"}]}
        ]})");
        content.Write("scenes/Level1.json",
                      R"({"objects": [{"name": "L1", "components": [{"$type": "Probe"}]}]})");
        content.Write("scenes/Level2.json",
                      R"({"objects": [{"name": "L2", "components": [{"$type": "Probe"}]}]})");
    }
    SceneManager& scenes() { return world.GetService<SceneManager>(); }
    std::vector<std::string> SceneNames() {
        std::vector<std::string> names;
        for (size_t i = 0; i < world.SceneCount(); ++i)
            names.push_back(world.GetSceneAt(i)->Name());
        return names;
    }
    // Matches a whole line at any position, for tests that care whether something happened and not
    // when.
    static bool Has(const std::string& line) {
        return std::find(Journal().begin(), Journal().end(), line) != Journal().end();
    }
    // Frames until the operation is done; how many it took.
    int FramesUntilDone(const AsyncOperation& op) {
        int frames = 0;
        // The limit of 10 keeps an operation that never finishes from hanging the run. An
        // operation that is already done takes 0 frames.
        while (!op.IsDone() && frames < 10) {
            world.Frame();
            ++frames;
        }
        return frames;
    }

    TempContent content;
    World world;
    LogCapture log;
};

TEST_F(SceneManagerTest, ASceneIsBuiltAsWrittenWithItsReferencesAndTemplates) {
    Scene* scene = scenes().LoadScene("Main");
    // The streamed text is evaluated only if the assertion fails, so at(0) is not reached when a
    // good load has logged nothing.
    ASSERT_TRUE(scene) << log.Lines().at(0).text;
    EXPECT_EQ(scene->BuildIndex(), 0);
    std::vector<std::string> roots;
    for (GameObject* r : scene->RootObjects()) roots.push_back(r->Name());
    // Roots keep the order of the file. Enemy1's Model is a child and so is not among them.
    EXPECT_EQ(roots, (std::vector<std::string>{"Hero", "Camera", "Enemy1", "Hidden"}));

    GameObject* hero = world.FindObject("Hero");
    GameObject* enemy = world.FindObject("Enemy1");
    EXPECT_TRUE(hero->CompareTag("Player"));
    EXPECT_EQ(hero->Layer(), 8);
    EXPECT_EQ(hero->GetComponent<Probe>()->_target.Get(), world.FindObject("Enemy1/Model"));
    // The file names an object, but the field holds a Probe, so the reference resolves to that
    // object's component.
    EXPECT_EQ(hero->GetComponent<Probe>()->_peer.Get(),
              world.FindObject("Camera")->GetComponent<Probe>());
    EXPECT_EQ(enemy->transform().Position(), Vec3(3, 0, 5));
    // The override's 4 replaces the probe's default of 1.
    EXPECT_EQ(enemy->GetComponent<Probe>()->_speed, 4);
    EXPECT_EQ(enemy->GetComponent<Probe>()->_target.Get(), hero);
    EXPECT_FALSE(world.FindObject("Hidden")->ActiveInHierarchy());
}

TEST_F(SceneManagerTest, AwakeSeesReferencesAndEveryStartComesBeforeAnyUpdate) {
    ASSERT_TRUE(scenes().LoadScene("Main"));
    // Hero refers to an object written after it in the file.
    EXPECT_TRUE(world.FindObject("Hero")->GetComponent<Probe>()->targetSetOnAwake);
    // Each object gets Awake and OnEnable together before the next one wakes. Start is absent
    // because no frame has run yet.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Awake Hero", "OnEnable Hero", "Awake Camera",
                                        "OnEnable Camera", "Awake Enemy1", "OnEnable Enemy1"}));
    // Cleared so that the next comparison covers the first frame alone.
    Journal().clear();
    world.Frame();
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Start Hero", "Start Camera", "Start Enemy1", "Update Hero",
                                        "Update Camera", "Update Enemy1"}));
}

TEST_F(SceneManagerTest, AnAsynchronousLoadReportsProgressAndFinishesOverFrames) {
    auto op = scenes().LoadSceneAsync("Level1", LoadSceneMode::Additive);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->Progress(), 0);
    world.Frame();
    EXPECT_FALSE(op->IsDone());
    // The first of the two frames brings the load to one half, and the scene can't be found in the
    // world until the second.
    EXPECT_EQ(op->Progress(), 0.5f);
    EXPECT_EQ(world.GetSceneByName("Level1"), nullptr);
    world.Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_EQ(op->Progress(), 1);
    ASSERT_TRUE(world.GetSceneByName("Level1"));
    EXPECT_TRUE(Has("Awake L1"));
    // The objects wake in the frame that completes the load, but their Start waits for the next
    // one.
    EXPECT_FALSE(Has("Start L1"));
    world.Frame();
    EXPECT_TRUE(Has("Start L1"));
}

TEST_F(SceneManagerTest, AdditiveLoadsKeepTheOthersAndSingleLoadsReplaceAllButKeptObjects) {
    ASSERT_TRUE(scenes().LoadScene("Main"));
    auto additive = scenes().LoadSceneAsync("Level1", LoadSceneMode::Additive);
    FramesUntilDone(*additive);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Main", "Level1"}));
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(world.ActiveScene()->Name(), "Main");

    GameObject* camera = world.FindObject("Camera");
    // Must come before the single load, which destroys whatever still belongs to the old scenes.
    world.DontDestroyOnLoad(camera);
    Ref<GameObject> kept(camera);
    // A Ref reads as empty once its object is destroyed, so Hero can be checked afterwards without
    // touching a dead pointer.
    Ref<GameObject> hero(world.FindObject("Hero"));

    auto single = scenes().LoadSceneAsync(2, LoadSceneMode::Single);
    FramesUntilDone(*single);
    EXPECT_FALSE(single->Failed());
    EXPECT_FALSE(hero);
    EXPECT_TRUE(kept);
    EXPECT_EQ(world.GetSceneByName("Main"), nullptr);
    EXPECT_EQ(world.GetSceneByName("Level1"), nullptr);
    EXPECT_EQ(world.ActiveScene()->Name(), "Level2");
    EXPECT_TRUE(Has("OnDestroy Hero"));
    EXPECT_TRUE(Has("OnDestroy L1"));
    EXPECT_FALSE(Has("OnDestroy Camera"));
}

TEST_F(SceneManagerTest, UnloadingDestroysTheScenesObjectsOnTheNextFrame) {
    ASSERT_TRUE(scenes().LoadScene("Level1", LoadSceneMode::Additive));
    ASSERT_TRUE(scenes().LoadScene("Level2", LoadSceneMode::Additive));
    Ref<GameObject> l1(world.FindObject("L1"));
    auto op = scenes().UnloadSceneAsync("Level1");
    // The request alone destroys nothing; L1 stays alive until the next frame.
    EXPECT_FALSE(op->IsDone());
    EXPECT_TRUE(l1);
    world.Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(l1);
    EXPECT_TRUE(Has("OnDestroy L1"));
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Level2"}));
}

TEST_F(SceneManagerTest, ObjectsMadeAtRunTimeJoinTheActiveSceneAndGoWithIt) {
    Scene* level = scenes().LoadScene("Level1");
    ASSERT_TRUE(level);
    // With no parent given, the clone becomes the last root of the active scene.
    GameObject* enemy = Instantiate(Assets::Load<Template>("templates/Enemy.json"));
    EXPECT_EQ(enemy->GetScene(), level);
    EXPECT_EQ(level->RootObjects().back(), enemy);
    Ref<GameObject> ref(enemy);
    auto op = scenes().UnloadSceneAsync(level);
    FramesUntilDone(*op);
    // Only the Ref is read here, because enemy points to an object that the unload has destroyed.
    EXPECT_FALSE(ref);
}

TEST_F(SceneManagerTest, RequestsRunInTheOrderTheyWereMade) {
    auto first = scenes().LoadSceneAsync("Level1", LoadSceneMode::Additive);
    auto second = scenes().LoadSceneAsync("Level2", LoadSceneMode::Additive);
    // Requests queue up and do not run side by side: the first takes frames 1 and 2, the second
    // takes 3 and 4. Were they to overlap, the second would be done here and its own count would
    // be 0.
    EXPECT_EQ(FramesUntilDone(*first), 2);
    EXPECT_FALSE(second->IsDone());
    EXPECT_EQ(FramesUntilDone(*second), 2);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Level1", "Level2"}));
}

TEST_F(SceneManagerTest, AnUnknownSceneFailsAtOnceWithAnError) {
    auto byName = scenes().LoadSceneAsync("Nope");
    // No frame is run in this test, so the failure has to be settled within the request itself.
    EXPECT_TRUE(byName->IsDone());
    EXPECT_TRUE(byName->Failed());
    EXPECT_TRUE(log.Contains("no scene 'Nope' in build.json"));
    // The three scenes in build.json have indexes 0 to 2, so 7 is out of range.
    auto byIndex = scenes().LoadSceneAsync(7);
    EXPECT_TRUE(byIndex->Failed());
    EXPECT_TRUE(log.Contains("no scene with build index 7 in build.json"));
    EXPECT_EQ(world.SceneCount(), 0u);
}

TEST_F(SceneManagerTest, ABadSceneLeavesTheLoadedScenesAsTheyWere) {
    ASSERT_TRUE(scenes().LoadScene("Main"));
    // Level1 has not been read yet, so the rewritten file is the one that gets loaded. Its text
    // value can't go into the float field _speed.
    content.Write(
        "scenes/Level1.json",
        R"({"objects": [{"name": "L1", "components": [{"$type": "Probe", "_speed": "x"}]}]})");
    // A single load would replace Main, so the error has to be found before anything is unloaded
    // or woken.
    auto op = scenes().LoadSceneAsync("Level1", LoadSceneMode::Single);
    FramesUntilDone(*op);
    EXPECT_TRUE(op->Failed());
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Main"}));
    EXPECT_TRUE(world.FindObject("Hero"));
    EXPECT_FALSE(Has("Awake L1"));
}

} // namespace
