/*
 * Checks when triggers run their action, by wiring them to counting actions and comparing the
 * counts after a known stretch of frames. Frame and button triggers are driven by the world's
 * frames and scripted keys, contact triggers by moving bodies in and out of colliders. A moved
 * body is noticed only once physics has run, so the contact tests place first, run a little, then
 * count. Conditions decide which contacts get through, and a group gathers the triggers below it
 * and fires them together.
 */
#include "utilities_fixture.h"

#include "game/utilities/physical_triggers.h"
#include "game/utilities/triggers.h"

#include "engine/input/scripted_input.h"
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

using TriggersTest = UtilitiesTest;

TEST_F(TriggersTest, StartFiresOnceUpdateEveryFrameAndNoActionIsNothing) {
    auto start = Counter("StartCounter");
    auto update = Counter("UpdateCounter");
    Add<StartTrigger>("Start").Action.Reset(start.action);
    Add<UpdateTrigger>("Update").Action.Reset(update.action);
    // Left without an action on purpose: its updates have to pass without harm during the frames
    // below.
    Add<UpdateTrigger>("Empty");
    world.RunFrames(4);
    EXPECT_EQ(*start.fires, 1);
    EXPECT_EQ(*update.fires, 4);
}

// One button mode with the number of fires the scripted key press should give in it.
struct ButtonCase {
    ButtonTrigger::Mode mode;
    int fires; // over a press, two held frames and a release of space ("Fire 1")
};
class ButtonTriggerTest : public TriggersTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonTriggerTest, FiresInItsModesFramesOnly) {
    auto counter = Counter();
    auto& trigger = Add<ButtonTrigger>("Button");
    trigger.Action.Reset(counter.action);
    trigger._mode = GetParam().mode;
    auto& input = engine::ScriptedInput::Of(world);
    // Gathers any sighting over all frames, because the release shows up in a single one. In Up
    // mode it is not written, so the last check then holds by itself.
    bool upSeenOutsideUpMode = false;
    // The script is queued before any frame runs: press, two frames of waiting, release. The six
    // frames of the loop leave room for all of it. Hold expects 3 fires, for the press frame and
    // the two held ones, and not a fourth for the release.
    input.Key(engine::KeyCode::Space, true);
    input.WaitFrames(2);
    input.Key(engine::KeyCode::Space, false);
    for (int i = 0; i < 6; ++i) {
        world.Frame();
        if (GetParam().mode != ButtonTrigger::Mode::Up) upSeenOutsideUpMode |= trigger.IsButtonUp();
    }
    EXPECT_EQ(*counter.fires, GetParam().fires);
    EXPECT_FALSE(upSeenOutsideUpMode);
}
INSTANTIATE_TEST_SUITE_P(Modes, ButtonTriggerTest,
                         ::testing::Values(ButtonCase{ButtonTrigger::Mode::Up, 1},
                                           ButtonCase{ButtonTrigger::Mode::Down, 1},
                                           ButtonCase{ButtonTrigger::Mode::Hold, 3}));

// A trigger zone at the origin and balls (dynamic, no gravity) that can be moved into it.
class ContactTriggerTest : public TriggersTest {
protected:
    // Starts at x = 5 with radius 0.25, well outside a zone of radius 1 at the origin. Without
    // gravity it stays where it is put, so contacts begin and end only when a test moves it.
    engine::GameObject* Ball(const std::string& name, const std::string& tag) {
        auto* ball = Object(name);
        ball->SetTag(tag);
        ball->transform().SetPosition({5, 0, 0});
        auto* body = ball->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        ball->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        return ball;
    }
    // Only sets the position; the caller has to run some time before the contact is noticed.
    void Place(engine::GameObject* ball, engine::Vec3 p) {
        ball->GetComponent<engine::Rigidbody>()->SetPosition(p);
    }
    // Only the enter kind makes its collider a trigger by itself; `trigger` does it for the others.
    template <class T>
    T& Zone(Counted counted, bool trigger = false) {
        // The collider is added before the trigger component, because the enter kind changes its
        // collider as soon as it is created and so needs to find one.
        auto* zone = Object("Zone");
        auto* sphere = zone->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(1);
        sphere->SetIsTrigger(trigger);
        auto* component = zone->AddComponent<T>();
        component->Action.Reset(counted.action);
        return *component;
    }
};

// Makes a fresh condition on each call, so no two triggers share one by accident.
std::shared_ptr<PhysicalCondition> TagIs(const std::string& tag) {
    auto condition = std::make_shared<ColliderTagCondition>();
    condition->_targetTag = tag;
    return condition;
}

TEST_F(ContactTriggerTest, ATagConditionLetsOnlyThatTagThroughAndNoConditionLetsAll) {
    auto tagged = Counter("Tagged");
    auto any = Counter("Any");
    auto& zone = Zone<ColliderTriggerEnterTrigger>(tagged);
    zone._conditions.push_back(TagIs("Player"));
    // A second trigger on the same object and collider but without conditions, so both judge
    // exactly the same contacts: the hero counts for both, the rock only for this one, giving 1
    // and 2.
    auto& open = *zone.gameObject().AddComponent<ColliderTriggerEnterTrigger>();
    open.Action.Reset(any.action);
    EXPECT_TRUE(zone.Collider()->IsTrigger()); // made a trigger when created
    auto* hero = Ball("Hero", "Player");
    auto* rock = Ball("Rock", "Untagged");
    // Lets physics see both balls outside first, so that placing them inside counts as entering.
    Run(0.1);
    Place(hero, {0.5f, 0, 0});
    Place(rock, {-0.5f, 0, 0});
    Run(0.2);
    EXPECT_EQ(*tagged.fires, 1);
    EXPECT_EQ(*any.fires, 2);
}

TEST_F(ContactTriggerTest, NotFirstTimeIsMetOnTheFirstMatchingContactToo) {
    auto counted = Counter();
    auto& zone = Zone<ColliderTriggerEnterTrigger>(counted);
    // The wrapper passes the first match as well: two passes through the zone give 2 fires, where
    // skipping the first would give 1.
    auto wrapper = std::make_shared<NotFirstTimeCondition>();
    wrapper->_condition = TagIs("Player");
    zone._conditions.push_back(wrapper);
    auto* hero = Ball("Hero", "Player");
    Run(0.1);
    for (int pass = 0; pass < 2; ++pass) {
        Place(hero, {0.5f, 0, 0});
        Run(0.1);
        // The ball has to leave between passes, since staying inside is no new entry.
        Place(hero, {5, 0, 0});
        Run(0.1);
    }
    EXPECT_EQ(*counted.fires, 2);
}

TEST_F(ContactTriggerTest, ExitAndStayTriggersAndDisableSwitchingTheCollider) {
    auto exits = Counter("Exits");
    auto stays = Counter("Stays");
    auto& exit = Zone<ColliderTriggerExitTrigger>(exits, true);
    // Shares the exit trigger's object and collider, so switching that collider off silences this
    // one too, although it is not disabled itself.
    auto& stay = *exit.gameObject().AddComponent<ColliderTriggerStayTrigger>();
    stay.Action.Reset(stays.action);
    auto* hero = Ball("Hero", "Player");
    Run(0.1);
    Place(hero, {0.5f, 0, 0});
    Run(0.2);
    // Staying fires again and again while the contact lasts, so only a lower bound is checked.
    EXPECT_GT(*stays.fires, 3);
    exit.Disable(); // the collider goes: the contact ends
    EXPECT_FALSE(exit.Collider()->IsEnabled());
    // No frame has run since Disable, so the exit is reported within that call, and the action
    // still fires although its trigger is being switched off.
    EXPECT_EQ(*exits.fires, 1);
    int staysBefore = *stays.fires;
    Run(0.1);
    EXPECT_EQ(*stays.fires, staysBefore);
}

TEST_F(ContactTriggerTest, CollisionTriggersHearSolidContactsOnlyWhileEnabled) {
    auto enters = Counter("Enters");
    auto* ground = Object("Ground");
    // The ground is 1 thick and centred at -0.5, which puts its top at height 0. A dropped box
    // starts with its underside at 0.75 and lands within the second it is given.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
    auto& trigger = *ground->AddComponent<CollisionEnterTrigger>();
    trigger.Action.Reset(enters.action);
    auto drop = [&](const std::string& name) {
        auto* box = Object(name);
        box->transform().SetPosition({0, 1, 0});
        box->AddComponent<engine::Rigidbody>();
        box->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        Run(1);
        // The box is removed and a frame run to carry that out, so the next one falls on bare
        // ground and makes a contact of its own.
        engine::Destroy(box);
        world.Frame();
    };
    drop("First");
    EXPECT_EQ(*enters.fires, 1);
    trigger.Disable();
    drop("Second");
    EXPECT_EQ(*enters.fires, 1);
    trigger.Enable();
    drop("Third");
    EXPECT_EQ(*enters.fires, 2);
}

TEST_F(ContactTriggerTest, BoxTriggerProcessesEachColliderThatStartsOverlapping) {
    auto tagged = Counter();
    auto* zone = Object("Zone");
    zone->AddComponent<engine::BoxCollider>()->SetIsTrigger(true); // its own: never counted
    auto& box = *zone->AddComponent<BoxTrigger>();
    box._size = {2, 2, 2};
    box.Action.Reset(tagged.action);
    box._conditions.push_back(TagIs("Player"));
    auto* hero = Ball("Hero", "Player");
    auto* guard = Ball("Guard", "Player");
    auto* rock = Ball("Rock", "Untagged");
    Run(0.1);
    Place(hero, {0.5f, 0, 0});
    Place(guard, {-0.5f, 0, 0});
    Place(rock, {0, 0.5f, 0});
    Run(0.2); // both entered in one step; staying fires no more
    // Two tagged balls arriving in the same step are counted one by one, and the rock is turned
    // away by its tag, hence 2 and not 1 or 3.
    EXPECT_EQ(*tagged.fires, 2);
    Place(hero, {5, 0, 0});
    Run(0.1);
    Place(hero, {0.5f, 0, 0});
    Run(0.1);
    // Only the hero left and came back, so one fire is added; the guard stayed inside and adds
    // none.
    EXPECT_EQ(*tagged.fires, 3);
}

TEST_F(TriggersTest, TriggerGroupLeftEmptyTakesItsTriggersAndFiresThemInOrder) {
    std::string seen;
    auto* root = world.CreateObject("Group", nullptr, nullptr, true);
    auto* group = root->AddComponent<TriggerGroup>();
    for (const char* name : {"A", "B"}) {
        auto* child = world.CreateObject(name, &root->transform());
        auto* action = child->AddComponent<CallbackAction>();
        // The name is captured by value because the loop variable changes with each turn, while
        // the text is shared by reference and outlives both actions.
        action->Init([&seen, name] { seen += name; });
        child->AddComponent<UpdateTrigger>()->Action.Reset(action);
    }
    // The tree is woken only when both children have their triggers, because the group, left with
    // an empty list, collects what is there by the time this returns.
    world.ActivateTree(root);
    ASSERT_EQ(group->_triggers.size(), 2u);
    // No frame runs in this test, so the update triggers do not fire by themselves and "AB" can
    // come only from this call.
    group->FireAll();
    EXPECT_EQ(seen, "AB");
}

} // namespace
} // namespace game::test
