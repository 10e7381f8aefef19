// Actions and triggers built in code on a world with a virtual clock, with counting actions to
// see what fired.
#pragma once
#include "game/utilities/flow_actions.h"
#include "tests/game/flow/flow_fixture.h"

#include "engine/core/game_object.h"

#include <memory>
#include <string>
#include <vector>

namespace game::test {

class UtilitiesTest : public FlowTest {
protected:
    engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr) {
        return world.CreateObject(name, parent ? &parent->transform() : nullptr);
    }
    template <class T>
    T& Add(const std::string& name) {
        return *Object(name)->AddComponent<T>();
    }
    // An action that counts its fires into the returned counter.
    struct Counted {
        CallbackAction* action;
        std::shared_ptr<int> fires;
    };
    Counted Counter(const std::string& name = "Counter") {
        auto fires = std::make_shared<int>(0);
        auto& action = Add<CallbackAction>(name);
        action.Init([fires] { ++*fires; });
        return {&action, fires};
    }
    // Runs frames of the fixture's delta until `seconds` of unscaled time have passed.
    void Run(double seconds) { world.RunSeconds(seconds); }
};

} // namespace game::test
