/*
 * Drives a gate through sequences of Unlock and Lock and compares the callbacks it fires, and the
 * state it ends in, with expected values. Both callbacks append their names to one shared list, so
 * the order between them is checked as well as the number of calls. The start state is announced
 * when the object is activated, which is why the flag and the callbacks are set while it is still
 * inactive.
 */
#include "meta_fixture.h"

#include "game/meta/unlock_component.h"
#include "game/utilities/flow_actions.h"

#include "engine/core/game_object.h"

#include <string>
#include <vector>

namespace game::test {
namespace {

// A gate built inactive so its callbacks are in place before it wakes, as content builds it.
class UnlockComponentTest : public MetaTest {
protected:
    UnlockComponent& Gate(bool lockedAtStart) {
        auto* object = world.CreateObject("Gate");
        object->SetActive(false);
        auto* gate = object->AddComponent<UnlockComponent>();
        gate->IsLockedAtStart = lockedAtStart;
        gate->callbacks._locked.Reset(Action("locked"));
        gate->callbacks._unlocked.Reset(Action("unlocked"));
        object->SetActive(true);
        return *gate;
    }
    // Names in firing order; the entry for the start state comes first, before any step is played.
    std::vector<std::string> fired;

private:
    CallbackAction* Action(const std::string& name) {
        auto* action = world.CreateObject(name)->AddComponent<CallbackAction>();
        // The name is captured by value because the parameter is gone by the time the callback
        // runs.
        action->Init([this, name] { fired.push_back(name); });
        return action;
    }
};

struct StepCase {
    bool lockedAtStart;
    std::string steps; // 'u' Unlock, 'l' Lock
    std::vector<std::string> fired;
    bool lockedAtEnd;
};
class UnlockStepsTest : public UnlockComponentTest,
                        public ::testing::WithParamInterface<StepCase> {};

TEST_P(UnlockStepsTest, ShowsTheStartStateAndFiresOnlyOnRealChanges) {
    const StepCase& c = GetParam();
    auto& gate = Gate(c.lockedAtStart);
    // Example: for {true, "uu"} waking adds "locked", the first 'u' adds "unlocked", and the
    // second finds the gate already open and adds nothing.
    for (char step : c.steps) step == 'u' ? gate.Unlock() : gate.Lock();
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(gate.IsLocked(), c.lockedAtEnd);
}
INSTANTIATE_TEST_SUITE_P(
    Steps, UnlockStepsTest,
    ::testing::Values(StepCase{true, "", {"locked"}, true},
                      StepCase{false, "", {"unlocked"}, false},
                      StepCase{true, "uu", {"locked", "unlocked"}, false},
                      StepCase{false, "ul", {"unlocked", "locked"}, true},
                      StepCase{true, "ulu", {"locked", "unlocked", "locked", "unlocked"}, false}));

TEST_F(UnlockComponentTest, AnEmptyCallbackIsSkippedAndContentCanAuthorTheGate) {
    auto* object = world.CreateObject("Door");
    object->SetActive(false);
    auto* door = object->AddComponent<UnlockComponent>();
    // Read before activation, so the flag is in place when the start state is applied.
    ReadInto(R"({"IsLockedAtStart": true})", *door);
    object->SetActive(true);
    EXPECT_TRUE(door->IsLocked());
    door->Unlock(); // neither action set: the state still changes
    EXPECT_FALSE(door->IsLocked());
}

} // namespace
} // namespace game::test
