/*
 * Turns states, parameters and transitions that refer to each other by name into tables of hashes
 * and indices, and answers hash lookups from those tables. The lookups and OnLoaded all go through
 * Compile, which builds the tables on the first call and returns the stored copy afterwards. The
 * editing methods only clear the compiled flag, so a controller assembled in code is resolved at
 * its next use, not after each edit. A transition with a broken reference is logged and left out,
 * so those that remain hold existing indices, or -1 for any state.
 */
#include "engine/anim/animator_controller.h"

#include "engine/anim/hash.h"
#include "engine/core/log.h"

namespace engine {

MA_REGISTER(AnimatorState, reflect::NoBase)
void AnimatorState::Reflect(reflect::TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("loop", &AnimatorState::loop);
}

MA_REGISTER(AnimatorParameter, reflect::NoBase)
void AnimatorParameter::Reflect(reflect::TypeBuilder<AnimatorParameter>& t) {
    // The file key is "default", a C++ keyword, so the field has to carry another name.
    t.Field("name", &AnimatorParameter::name).Field("default", &AnimatorParameter::defaultValue);
}

MA_ENUM(ConditionMode, {"Equals", ConditionMode::Equals}, {"NotEquals", ConditionMode::NotEquals},
        {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less})

MA_REGISTER(AnimatorCondition, reflect::NoBase)
void AnimatorCondition::Reflect(reflect::TypeBuilder<AnimatorCondition>& t) {
    t.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("value", &AnimatorCondition::value);
}

MA_REGISTER(AnimatorTransition, reflect::NoBase)
void AnimatorTransition::Reflect(reflect::TypeBuilder<AnimatorTransition>& t) {
    t.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("exitTime", &AnimatorTransition::exitTime);
}

MA_REGISTER(AnimatorController, Asset)
void AnimatorController::Reflect(reflect::TypeBuilder<AnimatorController>& t) {
    t.Field("defaultState", &AnimatorController::_defaultState)
        .Field("parameters", &AnimatorController::_parameters)
        .Field("states", &AnimatorController::_states)
        .Field("transitions", &AnimatorController::_transitions);
}

// Gives null for an index out of range, so a -1 from FindState can be passed straight in. The
// pointer leads into _states and dangles once AddState makes the vector grow.
const AnimatorState* AnimatorController::State(int index) const {
    return index >= 0 && size_t(index) < _states.size() ? &_states[size_t(index)] : nullptr;
}

// The first match wins: of two states with the same name, or with colliding hashes, only the
// earlier can be found.
int AnimatorController::FindState(int32_t hash) const {
    const auto& hashes = Compile().stateHashes;
    for (size_t i = 0; i < hashes.size(); ++i)
        if (hashes[i] == hash) return int(i);
    return -1;
}

int AnimatorController::FindParameter(int32_t hash) const {
    const auto& hashes = Compile().parameterHashes;
    for (size_t i = 0; i < hashes.size(); ++i)
        if (hashes[i] == hash) return int(i);
    return -1;
}

const AnimatorController::Compiled& AnimatorController::Compile() const {
    if (_isCompiled) return _compiled;
    // Set even if references turn out to be broken, so the problems are logged once per build and
    // not again at each lookup.
    _isCompiled = true;
    Compiled c;
    for (const auto& s : _states) c.stateHashes.push_back(anim::StringToHash(s.name));
    for (const auto& p : _parameters) {
        c.parameterHashes.push_back(anim::StringToHash(p.name));
        c.parameterDefaults.push_back(p.defaultValue);
    }
    // Searches the local table on purpose. FindState would call Compile, which sees the flag
    // already set and would return the old tables.
    auto stateIndex = [&](const std::string& name) {
        int32_t h = anim::StringToHash(name);
        for (size_t i = 0; i < c.stateHashes.size(); ++i)
            if (c.stateHashes[i] == h) return int(i);
        return -1;
    };
    auto parameterIndex = [&](const std::string& name) {
        int32_t h = anim::StringToHash(name);
        for (size_t i = 0; i < c.parameterHashes.size(); ++i)
            if (c.parameterHashes[i] == h) return int(i);
        return -1;
    };

    // A rebuild after an edit must not inherit the error of the previous build.
    _compileError.clear();
    // Logs each problem but keeps only the first, which OnLoaded hands on as the reason for the
    // failed load.
    auto fail = [&](std::string message) {
        Log::Error("animator controller {}: {}", Path(), message);
        if (_compileError.empty()) _compileError = std::move(message);
    };

    // No name means state 0, or -1 when there are no states. An unknown name is reported below and
    // then falls back the same way, so a controller built in code can still start.
    c.defaultState = _defaultState.empty() ? (_states.empty() ? -1 : 0) : stateIndex(_defaultState);
    if (c.defaultState < 0 && !_defaultState.empty()) {
        fail(fmt::format("/defaultState: no state \"{}\"", _defaultState));
        c.defaultState = _states.empty() ? -1 : 0;
    }
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name.empty()) fail(fmt::format("/states/{}/name: empty", i));

    for (size_t i = 0; i < _transitions.size(); ++i) {
        const AnimatorTransition& t = _transitions[i];
        Transition out;
        out.from = t.from == AnimatorTransition::ANY_STATE ? -1 : stateIndex(t.from);
        out.to = stateIndex(t.to);
        out.exitTime = t.exitTime;
        bool ok = true;
        // A from of -1 stands both for any state and for a name not found, so the name itself has
        // to be compared to tell them apart.
        if (out.from < 0 && t.from != AnimatorTransition::ANY_STATE) {
            fail(fmt::format("/transitions/{}/from: no state \"{}\"", i, t.from));
            ok = false;
        }
        if (out.to < 0) {
            fail(fmt::format("/transitions/{}/to: no state \"{}\"", i, t.to));
            ok = false;
        }
        // Stops at the first bad reference: with conditions 0 and 1 both broken only 0 is
        // reported, and a bad from or to skips the conditions altogether.
        for (size_t k = 0; k < t.conditions.size() && ok; ++k) {
            const AnimatorCondition& cond = t.conditions[k];
            int p = parameterIndex(cond.parameter);
            if (p < 0) {
                fail(fmt::format("/transitions/{}/conditions/{}/parameter: no parameter \"{}\"", i,
                                 k, cond.parameter));
                ok = false;
            }
            out.conditions.push_back(Condition{p, cond.mode, cond.value});
        }
        // The whole transition goes, not just its bad condition, since with one condition fewer it
        // would be taken when it should not be.
        if (ok) c.transitions.push_back(std::move(out));
    }
    _compiled = std::move(c);
    return _compiled;
}

bool AnimatorController::OnLoaded(std::string& error) {
    Compile();
    error = _compileError;
    return error.empty();
}

// New states go to the end, so the indices of existing states stay the same across the rebuild.
void AnimatorController::AddState(AnimatorState state) {
    _states.push_back(std::move(state));
    _isCompiled = false;
}

void AnimatorController::AddParameter(std::string name, int32_t defaultValue) {
    _parameters.push_back(AnimatorParameter{std::move(name), defaultValue});
    _isCompiled = false;
}

// The names are resolved at the next Compile, so the states and parameters may be added after the
// transition, as long as nothing triggers a build in between.
void AnimatorController::AddTransition(AnimatorTransition transition) {
    _transitions.push_back(std::move(transition));
    _isCompiled = false;
}

void AnimatorController::SetDefaultState(std::string name) {
    _defaultState = std::move(name);
    _isCompiled = false;
}

} // namespace engine
