/*
 * Runs a controller's compiled states and turns the current one into poses and events. Advance
 * goes through Ready, the transition check, the time step, the pose and then the passed events;
 * Play and SetInteger go through Ready too, so whichever comes first picks up a replaced
 * controller. The current state, parameters and bindings belong to _boundController, so the const
 * queries that read them compare it with _controller and answer with defaults on a mismatch. Enter
 * bumps a serial, by which the event walk notices that a handler played something.
 */
#include "engine/anim/animator.h"

#include "engine/anim/hash.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <cmath>

namespace engine {

MA_REGISTER(Animator, Behaviour)
void Animator::Reflect(reflect::TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::_controller)
        .Field("speed", &Animator::_speed)
        .Field("unscaledTime", &Animator::_unscaledTime)
        .Method("Play", &Animator::PlayByName);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    return nameHash == anim::StringToHash(name);
}

void Animator::SetController(AnimatorController* controller) {
    _controller.Reset(controller);
    // Forgetting the bound controller makes Ready reset even when the same one is set again.
    _boundController = nullptr;
    Ready();
}

const AnimatorController* Animator::Ready() {
    const AnimatorController* controller = _controller.Get();
    if (controller != _boundController) {
        // Assigned before Reset, because BindStates is followed by Enter, which looks its state up
        // through _boundController.
        _boundController = controller;
        if (controller)
            Reset(*controller);
        else
            _binding.Clear();
    }
    return controller;
}

void Animator::Reset(const AnimatorController& controller) {
    const auto& compiled = controller.Compile();
    _parameters = compiled.parameterDefaults;
    _state = -1;
    // Binding comes before Enter, which then finds its slot intact. Without a default state _state
    // stays -1 until Play or an any-state transition enters one.
    BindStates(controller);
    if (compiled.defaultState >= 0) Enter(compiled.defaultState, 0);
}

// Entering the current state again restarts it. A negative start counts as 0; 0.5 in a 2 s clip
// sets _time to 1 s, and a state without a clip starts at 0. StateLength reads _state, so that is
// set first.
void Animator::Enter(int state, float normalizedTime) {
    _state = state;
    _fromStart = true;
    ++_serial;
    const AnimatorState* s = _boundController->State(state);
    const AnimationClip* clip = s ? s->clip.Get() : nullptr;
    // A curve whose transform was not found also fails Intact, so such a state searches for its
    // transforms on every entry.
    if (!_binding.Intact(size_t(state), clip)) _binding.Bind(size_t(state), clip, transform());
    _time = double(std::max(normalizedTime, 0.f)) * StateLength();
}

// Every state at once, when the controller is set (a unit's, as it is made): a state entered
// later, mid-fight, then rebinds in place if at all, without allocating.
void Animator::BindStates(const AnimatorController& controller) {
    const auto& states = controller.States();
    // Counted first so one reservation covers all slots. With 3 and 2 curves it reserves 5
    // targets: slot 0 gets 0 to 2, slot 1 gets 3 and 4.
    size_t curves = 0;
    for (const AnimatorState& s : states)
        if (const AnimationClip* clip = s.clip.Get()) curves += clip->Curves().size();
    _binding.Clear();
    _binding.Reserve(states.size(), curves);
    for (size_t i = 0; i < states.size(); ++i) _binding.Bind(i, states[i].clip.Get(), transform());
}

float Animator::StateLength() const {
    const AnimatorState* s = _boundController ? _boundController->State(_state) : nullptr;
    const AnimationClip* clip = s ? s->clip.Get() : nullptr;
    return clip ? clip->Length() : 0.f;
}

bool Animator::StateLoops() const {
    const AnimatorState* s = _boundController ? _boundController->State(_state) : nullptr;
    return s && s->loop;
}

void Animator::Play(int32_t stateNameHash, int layer, float normalizedTime) {
    const AnimatorController* controller = Ready();
    if (!controller) {
        Log::Warning("animator on {}: no controller, cannot play a state", gameObject().Name());
        return;
    }
    // Another layer takes the same path as an unknown hash: a warning, and the current state plays
    // on.
    int state = layer == 0 ? controller->FindState(stateNameHash) : -1;
    if (state < 0) {
        Log::Warning("animator on {}: no state with hash {} on layer {} in {}", gameObject().Name(),
                     stateNameHash, layer, controller->Path());
        return;
    }
    Enter(state, normalizedTime);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Play(anim::StringToHash(stateName), layer, normalizedTime);
}

bool Animator::HasState(int layer, int32_t stateNameHash) const {
    const AnimatorController* controller = _controller.Get();
    return layer == 0 && controller && controller->FindState(stateNameHash) >= 0;
}

AnimatorStateInfo Animator::CurrentStateInfo(int layer) const {
    AnimatorStateInfo info;
    // _state is an index into the bound controller; after a swap that Ready has not seen, it could
    // name a different state or none.
    if (layer != 0 || !_boundController || _controller.Get() != _boundController || _state < 0)
        return info;
    info.nameHash = _boundController->Compile().stateHashes[size_t(_state)];
    info.length = StateLength();
    info.loop = StateLoops();
    // _time is not wrapped, so a looping state counts its passes: 5 s into a 2 s clip reads 2.5.
    if (info.length > 0)
        info.normalizedTime = float(_time / info.length);
    else
        info.normalizedTime = _fromStart ? 0.f : 1.f; // a state without a clip ends at once
    return info;
}

void Animator::SetInteger(int32_t nameHash, int32_t value) {
    const AnimatorController* controller = Ready();
    int index = controller ? controller->FindParameter(nameHash) : -1;
    if (index < 0) {
        // One flag serves the whole animator, so after the first unknown parameter later ones are
        // ignored silently, whatever their hash.
        if (!_warnedParameter)
            Log::Warning("animator on {}: no integer parameter with hash {}", gameObject().Name(),
                         nameHash);
        _warnedParameter = true;
        return;
    }
    _parameters[size_t(index)] = value;
}

void Animator::SetInteger(std::string_view name, int32_t value) {
    SetInteger(anim::StringToHash(name), value);
}

int32_t Animator::GetInteger(int32_t nameHash) const {
    const AnimatorController* controller = _controller.Get();
    // Being const, this cannot set the state up: until Ready has run for the controller it gives
    // 0, not the parameter's default.
    if (!controller || controller != _boundController) return 0;
    int index = controller->FindParameter(nameHash);
    return index < 0 ? 0 : _parameters[size_t(index)];
}

int32_t Animator::GetInteger(std::string_view name) const {
    return GetInteger(anim::StringToHash(name));
}

bool Animator::Holds(const AnimatorController::Transition& t) const {
    // An any-state transition skips its own target; otherwise it would re-enter that state every
    // frame and hold it at its start.
    if (t.from < 0 ? t.to == _state : t.from != _state) return false;
    // With an exit time of 0.5 on a 2 s clip this passes from 1 s on, and stays passed in later
    // loops because the time is not wrapped.
    if (t.exitTime >= 0 && CurrentStateInfo().normalizedTime < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        int32_t v = _parameters[size_t(c.parameter)];
        bool ok = false;
        switch (c.mode) {
        case ConditionMode::Equals: ok = v == c.value; break;
        case ConditionMode::NotEquals: ok = v != c.value; break;
        case ConditionMode::Greater: ok = v > c.value; break;
        case ConditionMode::Less: ok = v < c.value; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::TakeTransition(const AnimatorController::Compiled& compiled) {
    // At most one transition is taken per call, so a chain of them needs a frame for each step.
    for (const auto& t : compiled.transitions) {
        if (Holds(t)) {
            Enter(t.to, 0);
            return;
        }
    }
}

void Animator::Advance(float deltaTime) {
    const AnimatorController* controller = Ready();
    if (!controller) return;
    TakeTransition(controller->Compile());
    // Looked up after the transition, so a state just entered already moves by this frame's full
    // step.
    const AnimatorState* state = controller->State(_state);
    if (!state) return;

    const double from = _time;
    // A 0.02 s frame at speed 2 in a state of speed 1.5 adds 0.06 s. A negative state speed counts
    // as 0 and holds the time.
    _time += double(deltaTime) * _speed * std::max(state->speed, 0.f);
    // Cleared before the events go out: a handler that plays a state sets the flag again, and
    // clearing it later would lose that state's start.
    const bool fromStart = _fromStart;
    _fromStart = false;

    const AnimationClip* clip = state->clip.Get();
    if (!clip) return;
    const double length = clip->Length();
    // A non-looping state stays at the clip's end; a looping one wraps, 5 s in a 2 s clip giving 1
    // s. The length check keeps fmod from dividing by zero, which would give NaN.
    double clipTime = std::min(_time, length);
    if (state->loop && length > 0) clipTime = std::fmod(_time, length);
    _binding.Apply(size_t(_state), float(clipTime));

    // Comparing serials rather than state indices also catches a handler that restarts this same
    // state.
    const uint64_t serial = _serial;
    ForEachPassedEvent(*clip, state->loop, from, _time, fromStart, [&](const AnimationEvent& e) {
        if (!SendAnimationEvent(gameObject(), e))
            Log::Warning("animator on {}: event \"{}\" of {} has no receiver", gameObject().Name(),
                         e.method, clip->Path());
        // A handler that played another state ends this state's events.
        return _serial == serial && _boundController == _controller.Get();
    });
}

void Animator::OnEnable() {
    gameObject().GetWorld().GetService<AnimationSystem>().Add(this);
    // Sets up a new controller right away. Enabling again with the same one changes nothing, so
    // the state and its time carry on.
    Ready();
}

void Animator::OnDisable() {
    // Looks the system up without requiring it, so disabling also works when the world has none.
    if (auto* system = gameObject().GetWorld().FindService<AnimationSystem>()) system->Remove(this);
}

} // namespace engine
