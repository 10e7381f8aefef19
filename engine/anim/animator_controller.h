// AnimatorController: the states an animator can be in (each a clip with a speed and a loop
// flag), integer parameters with defaults, and transitions between states on conditions over
// the parameters, optionally once the state reached an exit time. One layer.
//
// File format (JSON; sample: content/animations/sample_unit.json):
//   {"$type": "AnimatorController",
//    "defaultState": "idle",                 absent: the first state
//    "parameters": [{"name": "MovementState", "default": 0}],
//    "states": [{"name": "idle", "clip": "animations/unit_idle.json", "speed": 1, "loop": true},
//               {"name": "attack_A", "clip": "animations/unit_attack.json"}],   speed 1, loop false
//    "transitions": [{"from": "idle", "to": "walk",     "from": "*" is any state but "walk"
//                     "conditions": [{"parameter": "MovementState", "mode": "Equals", "value":
//                     1}]},
//                    {"from": "attack_A", "to": "idle", "exitTime": 1}]}
//   condition modes: "Equals", "NotEquals", "Greater", "Less".
//   exitTime: normalised time of the source state from which the transition may be taken;
//   absent (or negative): at any time. All conditions must hold (none: always).
// An any-state transition on a parameter also cuts short the states that code plays (an
// attack), so locomotion transitions are best written between the locomotion states.
// Transitions switch at once (no blending) and are checked once per frame, before the state's
// time moves, in file order: a state that just ended still reports a normalised time of 1 or
// more for one frame before an exit-time transition leaves it.
#pragma once
#include "engine/anim/animation_clip.h"
#include "engine/assets/asset.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AnimatorState {
    MA_TYPE(AnimatorState)
    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1;
    bool loop = false;
};

struct AnimatorParameter {
    MA_TYPE(AnimatorParameter)
    std::string name;
    int32_t defaultValue = 0;
};

enum class ConditionMode { Equals, NotEquals, Greater, Less };

struct AnimatorCondition {
    MA_TYPE(AnimatorCondition)
    std::string parameter;
    ConditionMode mode = ConditionMode::Equals;
    int32_t value = 0;
};

struct AnimatorTransition {
    MA_TYPE(AnimatorTransition)
    static constexpr const char* ANY_STATE = "*";
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1;
};

class AnimatorController : public Asset {
    MA_TYPE(AnimatorController)
public:
    // The checked form the animator runs on: names resolved to indices and hashes.
    struct Condition {
        int parameter;
        ConditionMode mode;
        int32_t value;
    };
    struct Transition {
        int from; // -1: any state
        int to;
        float exitTime; // < 0: none
        std::vector<Condition> conditions;
    };
    struct Compiled {
        std::vector<int32_t> stateHashes;
        std::vector<int32_t> parameterHashes;
        std::vector<int32_t> parameterDefaults;
        std::vector<Transition> transitions;
        int defaultState = -1;
    };

    const std::vector<AnimatorState>& States() const { return _states; }
    const AnimatorState* State(int index) const;
    int FindState(int32_t hash) const;
    int FindParameter(int32_t hash) const;
    // Built on first use; broken references are reported once (naming the file) and dropped.
    const Compiled& Compile() const;
    // A loaded file with a broken reference fails to load, with the first problem as error.
    bool OnLoaded(std::string& error) override;

    // Building a controller in code (tests, generated content).
    void AddState(AnimatorState state);
    void AddParameter(std::string name, int32_t defaultValue);
    void AddTransition(AnimatorTransition transition);
    void SetDefaultState(std::string name);

private:
    std::string _defaultState;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    mutable Compiled _compiled;
    mutable bool _isCompiled = false;
    mutable std::string _compileError; // the first problem found
};

} // namespace engine
