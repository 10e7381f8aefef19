/*
 * Checks when a world calls the lifecycle and frame callbacks of its behaviours, and how objects,
 * scenes and hooks come and go around those calls. Probe writes its lifecycle callbacks to the
 * shared list g_calls and counts its frame callbacks, so a test can compare exact order through
 * the list and totals through the counters. The fixture gives each test a new world and an empty
 * list; the test then builds a small tree, runs frames by hand and compares. Later tests use
 * behaviours that throw, destroy their own object or create others in the middle of a frame.
 */
#include "engine/core/log.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Global rather than held by the probes, because the entries must outlive them: OnDestroy is
// checked after its probe is gone.
std::vector<std::string> g_calls;

// Frame callbacks are counted and not logged, so that g_calls.back() still names the latest
// lifecycle event after frames have run.
class Probe : public Behaviour {
public:
    explicit Probe(std::string tag = "p") : _tag(std::move(tag)) {}
    void Awake() override { g_calls.push_back(_tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(_tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(_tag + ".Start"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { g_calls.push_back(_tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(_tag + ".OnDestroy"); }
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;

private:
    std::string _tag;
};

// Leaves no trace in g_calls; it is the sibling that must survive when a Probe is removed from the
// same object.
class Other : public Component {};

struct LifecycleTest : ::testing::Test {
    // The list outlives a test, so entries of the previous one have to go before exact comparisons
    // can hold.
    void SetUp() override { g_calls.clear(); }
    World world;
};

// Awake and OnEnable run inside AddComponent, before it returns; Start waits for the next frame,
// which also brings the first Update and LateUpdate.
TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
    GameObject* o = world.CreateObject("o");
    Probe* p = o->AddComponent<Probe>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    EXPECT_EQ(p->updates, 0);
    world.Frame();
    EXPECT_EQ(g_calls.back(), "p.Start");
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(p->lateUpdates, 1);
}

// The last argument, true, creates the root deferred, and a child made under it waits too.
// ActivateTree gives an object both Awake and OnEnable before it goes on to the child, rather than
// waking the whole tree first.
TEST_F(LifecycleTest, DeferredTreeAwakesInHierarchyOrderWhenActivated) {
    GameObject* root = world.CreateObject("root", nullptr, nullptr, true);
    GameObject* child = world.CreateObject("child", &root->transform());
    root->AddComponent<Probe>("root");
    child->AddComponent<Probe>("child");
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    world.ActivateTree(root);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake",
                                                 "child.OnEnable"}));
}

// Below an inactive parent, adding a component does not even run Awake. SetActive makes the calls
// on the spot, without a frame.
TEST_F(LifecycleTest, InactiveParentHoldsBackChildrenUntilActivated) {
    GameObject* parent = world.CreateObject("parent");
    parent->SetActive(false);
    GameObject* child = world.CreateObject("child", &parent->transform());
    Probe* p = child->AddComponent<Probe>();
    EXPECT_TRUE(g_calls.empty());
    world.Frame();
    EXPECT_EQ(p->updates, 0);
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(g_calls.back(), "p.OnDisable");
    parent->SetActive(true);
    EXPECT_EQ(g_calls.back(), "p.OnEnable"); // Awake runs once only
    world.Frame();
    // One update, not two: the first frame ran while the parent was inactive.
    EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButNeitherEnablesNorUpdates) {
    GameObject* o = world.CreateObject("o", nullptr, nullptr, true);
    Probe* p = o->AddComponent<Probe>();
    // Has to come before activation: on an object that is not deferred, AddComponent would already
    // have called OnEnable.
    p->SetEnabled(false);
    world.ActivateTree(o);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake"}));
    world.Frame();
    EXPECT_EQ(p->updates, 0);
    p->SetEnabled(true);
    world.Frame();
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameWithChildren) {
    GameObject* parent = world.CreateObject("parent");
    GameObject* child = world.CreateObject("child", &parent->transform());
    child->AddComponent<Probe>("child");
    // A Ref tests false once its object is gone, so it can be asked after the frame, when the raw
    // pointers must no longer be followed.
    Ref<GameObject> parentRef(parent), childRef(child);
    world.Destroy(parent);
    EXPECT_TRUE(parentRef); // still present until the end of the frame
    EXPECT_TRUE(parent->IsDestroyRequested());
    world.Frame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(g_calls.back(), "child.OnDestroy");
    EXPECT_EQ(world.ObjectCount(), 0u);
}

// An OnDestroy that destroys another tree at once: both trees go whole (the first tree is
// disabled before any OnDestroy), and the inner destroy leaves the outer one's objects alone.
TEST_F(LifecycleTest, ADestroyInsideOnDestroyTakesItsWholeTreeToo) {
    struct DestroysOther : Behaviour {
        GameObject* other = nullptr;
        void OnDestroy() override { GetGameObject()->GetWorld().DestroyImmediate(other); }
    };
    GameObject* first = world.CreateObject("first");
    auto* trigger =
        world.CreateObject("trigger", &first->transform())->AddComponent<DestroysOther>();
    world.CreateObject("after", &first->transform())->AddComponent<Probe>("after");
    GameObject* second = world.CreateObject("second");
    world.CreateObject("inner", &second->transform())->AddComponent<Probe>("inner");
    trigger->other = second;
    GameObject* kept = world.CreateObject("kept");
    Ref<GameObject> keptRef(kept);
    world.DestroyImmediate(first);
    EXPECT_EQ(world.ObjectCount(), 1u);
    EXPECT_TRUE(keptRef);
    // The first four entries come from AddComponent. Destroying first disables its tree
    // (after.OnDisable), then trigger's OnDestroy, which logs nothing itself, takes the second
    // tree from OnDisable to OnDestroy, and then the outer destroy resumes with after.OnDestroy.
    // Creating trigger ahead of "after" is what gives this nesting.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"after.Awake", "after.OnEnable", "inner.Awake",
                                        "inner.OnEnable", "after.OnDisable", "inner.OnDisable",
                                        "inner.OnDestroy", "after.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    GameObject* o = world.CreateObject("o");
    Ref<GameObject> ref(o);
    // The delay runs over several frames: at 0.45 s the object is still there, at 0.55 s it has
    // gone.
    world.Destroy(o, 0.5f);
    world.RunSeconds(0.45);
    EXPECT_TRUE(ref);
    world.RunSeconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    GameObject* o = world.CreateObject("o");
    Probe* p = o->AddComponent<Probe>();
    o->AddComponent<Other>();
    Ref<Probe> ref(p);
    world.Destroy(p);
    world.Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    EXPECT_NE(o->GetComponent<Other>(), nullptr);
    EXPECT_EQ(g_calls.back(), "p.OnDestroy");
}

TEST_F(LifecycleTest, TimeScaleZeroStopsScaledTimeAndFixedSteps) {
    GameObject* o = world.CreateObject("o");
    Probe* p = o->AddComponent<Probe>();
    world.RunSeconds(1.0);
    // 50 steps in one second, so a fixed step is 0.02 s.
    EXPECT_EQ(p->fixedUpdates, 50);
    Time::SetTimeScale(0);
    double before = Time::GameTime();
    world.RunSeconds(1.0);
    EXPECT_EQ(p->fixedUpdates, 50);
    EXPECT_DOUBLE_EQ(Time::GameTime(), before);
    EXPECT_GT(p->updates, 100); // frames still run
    // One second before the pause and one during it: unscaled time ignores the scale.
    EXPECT_NEAR(Time::UnscaledTime(), 2.0, 1e-6);
}

TEST_F(LifecycleTest, LookupsRunInHierarchyOrderAndRespectInactive) {
    GameObject* root = world.CreateObject("root");
    GameObject* a = world.CreateObject("a", &root->transform());
    GameObject* b = world.CreateObject("b", &root->transform());
    GameObject* a1 = world.CreateObject("a1", &a->transform());
    Probe* pa1 = a1->AddComponent<Probe>("a1");
    Probe* pb = b->AddComponent<Probe>("b");
    // The search goes depth first: a's child a1 is found ahead of b, although b was created
    // earlier.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), pa1);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(), (std::vector<Probe*>{pa1, pb}));
    // Hides the whole branch, so a1 is skipped as well unless the caller passes true to include
    // inactive objects.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), pb);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), pa1);
    // The search upwards begins at the object itself, and here finds its component though the
    // branch is inactive.
    EXPECT_EQ(a1->GetComponentInParent<Probe>(), pa1);
    EXPECT_EQ(world.FindObject("root/a/a1"), a1);
    EXPECT_EQ(world.FindObject("Scene/root/b"), b);
    EXPECT_EQ(world.FindObject("root/nope"), nullptr);
}

TEST_F(LifecycleTest, ReparentingMovesRootsBetweenScenes) {
    Scene* s1 = world.CreateScene("One");
    Scene* s2 = world.CreateScene("Two");
    GameObject* a = world.CreateObject("a", nullptr, s1);
    GameObject* b = world.CreateObject("b", nullptr, s2);
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->GetScene(), s2);
    EXPECT_TRUE(s1->RootObjects().empty());
    // Losing its parent does not send the object back to s1: it becomes a root of the scene it is
    // in, listed after b.
    a->transform().SetParent(nullptr);
    EXPECT_EQ(s2->RootObjects(), (std::vector<GameObject*>{b, a}));
    // Takes effect at once; no frame is needed before the count drops to zero.
    world.DestroyScene(s2);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, BehaviourDestroyedDuringUpdateStillFinishesTheFrame) {
    struct SelfDestroyer : Behaviour {
        void Update() override { Destroy(GetGameObject()); }
    };
    GameObject* o = world.CreateObject("o");
    o->AddComponent<SelfDestroyer>();
    Probe* p = o->AddComponent<Probe>();
    // Start and Update share the first frame, so the destroy is already requested here; p sits on
    // the same object and goes with it.
    world.Frame(); // Start
    world.Frame();
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_EQ(g_calls.back(), "p.OnDestroy");
    (void)p;
}

TEST_F(LifecycleTest, OnlyOverriddenFrameCallbacksAreListed) {
    struct UpdateOnly : Behaviour {
        void Update() override {}
    };
    // Overrides nothing itself; the callbacks it inherits from Probe must still be listed.
    struct Inherits : Probe {};
    EXPECT_EQ(Behaviour::CallbacksOf<UpdateOnly>(), Behaviour::UPDATE);
    EXPECT_EQ(Behaviour::CallbacksOf<Inherits>(), Behaviour::ALL_CALLBACKS);
    EXPECT_EQ(Behaviour::CallbacksOf<Behaviour>(), 0);
    Inherits* p = world.CreateObject("o")->AddComponent<Inherits>();
    world.RunSeconds(0.1);
    EXPECT_EQ(p->fixedUpdates, 5);
    EXPECT_EQ(p->lateUpdates, p->updates);
}

TEST_F(LifecycleTest, HooksAddedOrRemovedByAHookLeaveThatFramesOthersAlone) {
    std::vector<std::string> calls;
    // Captured by reference, since the id is known only after the first hook has been added.
    World::HookId late = 0;
    world.AddHook(Phase::Render, [&] {
        calls.push_back("render");
        // An earlier phase's hook added now must not make this one run twice.
        world.AddHook(Phase::Input, [&] { calls.push_back("input"); });
        world.RemoveHook(late);
    });
    late = world.AddHook(
        Phase::Render, [&] { calls.push_back("removed"); }, 10);
    world.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"render"}));
    calls.clear();
    // The input hook added last frame now runs. The render hook adds another one, which is not due
    // until a third frame, and removes the same id again without effect.
    world.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"input", "render"}));
}

// A behaviour that throws from one frame callback, every time it is called.
struct Thrower : Behaviour {
    explicit Thrower(uint8_t callback) : which(callback) {}
    void Update() override { ThrowIf(UPDATE); }
    void FixedUpdate() override { ThrowIf(FIXED_UPDATE); }
    void LateUpdate() override { ThrowIf(LATE_UPDATE); }
    void ThrowIf(uint8_t callback) {
        if (which == callback) throw std::runtime_error("broken content");
    }
    // The one callback constant that throws; the other overrides return quietly.
    uint8_t which;
};

struct ThrowingCallback {
    uint8_t which;
    const char* report;
};

// WithParamInterface adds only the parameter, as LifecycleTest already brings the ::testing::Test
// base.
class ThrowingCallbackTest : public LifecycleTest,
                             public ::testing::WithParamInterface<ThrowingCallback> {};

// The behaviours listed before and after the faulty one still get the callback, that frame and
// the next.
TEST_P(ThrowingCallbackTest, IsReportedAndTheOthersStillRun) {
    LogCapture log;
    Probe* before = world.CreateObject("before")->AddComponent<Probe>();
    world.CreateObject("bad")->AddComponent<Thrower>(GetParam().which);
    Probe* after = world.CreateObject("after")->AddComponent<Probe>();
    world.RunSeconds(0.1);
    const TimeState& time = world.GetTime();
    auto frames = int(time.frameCount);
    // Adding 0.5 rounds to the nearest step: a quotient of 4.9999 would otherwise be cut to 4
    // instead of giving 5.
    auto steps = int(time.fixedTime / time.fixedDeltaTime + 0.5);
    // With a single step, the fixed case could not show that the others are called again after a
    // throw.
    ASSERT_GT(steps, 1);
    // The three arrays are indexed by the callback constant itself: slots 1, 2 and 4 serve Update,
    // FixedUpdate and LateUpdate, and the zeros are filler. Changing those constants means laying
    // the arrays out anew.
    int expected[] = {0, frames, steps, 0, frames};
    int afterCalls[] = {0, after->updates, after->fixedUpdates, 0, after->lateUpdates};
    int beforeCalls[] = {0, before->updates, before->fixedUpdates, 0, before->lateUpdates};
    EXPECT_EQ(afterCalls[GetParam().which], expected[GetParam().which]);
    EXPECT_EQ(beforeCalls[GetParam().which], expected[GetParam().which]);
    EXPECT_TRUE(log.Contains(GetParam().report));
}

// The reports depend on the object name 'bad' and on Thrower's message; change them together.
INSTANTIATE_TEST_SUITE_P(
    Callbacks, ThrowingCallbackTest,
    ::testing::Values(
        ThrowingCallback{Behaviour::UPDATE, "Update of 'bad' failed: broken content"},
        ThrowingCallback{Behaviour::FIXED_UPDATE, "FixedUpdate of 'bad' failed: broken content"},
        ThrowingCallback{Behaviour::LATE_UPDATE, "LateUpdate of 'bad' failed: broken content"}));

TEST_F(LifecycleTest, ABehaviourThatDestroysItselfAndThenThrowsIsReported) {
    struct DestroyAndThrow : Behaviour {
        void Update() override {
            // The behaviour is gone after this call, so the throw uses none of its members, and
            // the report has to do without the object's name.
            GetGameObject()->GetWorld().DestroyImmediate(GetGameObject());
            throw std::runtime_error("gone");
        }
    };
    LogCapture log;
    world.CreateObject("bad")->AddComponent<DestroyAndThrow>();
    Probe* p = world.CreateObject("good")->AddComponent<Probe>();
    world.RunFrames(2);
    EXPECT_EQ(p->updates, 2);
    EXPECT_TRUE(log.Contains("Update of 'a destroyed object' failed: gone"));
}

// Behaviours made during Update grow (and move) the list being walked; they start next frame.
TEST_F(LifecycleTest, BehavioursMadeDuringUpdateWaitForTheNextFrame) {
    struct Spawner : Behaviour {
        void Update() override {
            // Spawns in the first frame only, so that the second frame can be checked with a fixed
            // set of probes.
            if (made.empty())
                for (int i = 0; i < 1000; ++i)
                    made.push_back(
                        GetGameObject()->GetWorld().CreateObject("made")->AddComponent<Probe>());
        }
        std::vector<Probe*> made;
    };
    Spawner* s = world.CreateObject("spawner")->AddComponent<Spawner>();
    // Listed behind the spawner, so it shows that the walk still reaches older entries, once each,
    // after the list has grown.
    Probe* after = world.CreateObject("after")->AddComponent<Probe>();
    world.Frame();
    EXPECT_EQ(after->updates, 1);
    ASSERT_EQ(s->made.size(), 1000u);
    EXPECT_EQ(s->made.front()->updates, 0);
    world.Frame();
    for (Probe* p : s->made) EXPECT_EQ(p->updates, 1);
}

} // namespace
