// Animator: plays the states of an AnimatorController on the object it sits on (layer 0 only).
//
//   animator->Play(anim::StringToHash("attack_A"), 0, 0.f);   // restart a state from its start
//   animator->CurrentStateInfo().normalizedTime;             // >= 1 once a non-looping state ended
//   animator->SetInteger(anim::StringToHash("MovementState"), 2);
//   animator->SetSpeed(100);                                   // finish a popup's animation at
//   once
//
// Each frame (Animation phase) it takes the first transition whose conditions hold, moves the
// state's time by deltaTime * speed * the state's speed, writes the clip's pose to the bound
// child transforms and fires the clip events it passed, each exactly once per pass even when a
// frame jumps over several of them. A finished non-looping state holds its last pose while its
// normalised time keeps growing past 1. Events call, by name, the reflected methods of the
// behaviours on this object (with the event's text when the method takes a string).
#pragma once
#include "engine/anim/animation_system.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_playback.h"
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

struct AnimatorStateInfo {
    int32_t nameHash = 0;
    float normalizedTime = 0; // time / clip length; past 1 for a finished non-looping state
    float length = 0;         // seconds of the state's clip
    bool loop = false;
    bool IsName(std::string_view name) const;
};

class Animator : public Behaviour, public AnimationPlayer {
    MA_TYPE(Animator)
public:
    AnimatorController* Controller() const { return _controller.Get(); }
    // Starts over in the default state with every parameter at its default.
    void SetController(AnimatorController* controller);

    // Enters the state from `normalizedTime` (0: its start). Only layer 0 exists; another layer
    // or an unknown state is reported and ignored.
    void Play(int32_t stateNameHash, int layer = 0, float normalizedTime = 0);
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
    bool HasState(int layer, int32_t stateNameHash) const;
    AnimatorStateInfo CurrentStateInfo(int layer = 0) const;

    void SetInteger(int32_t nameHash, int32_t value);
    void SetInteger(std::string_view name, int32_t value);
    int32_t GetInteger(int32_t nameHash) const;
    int32_t GetInteger(std::string_view name) const;

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed < 0 ? 0 : speed; }
    bool UnscaledTime() const { return _unscaledTime; }
    void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }

    // AnimationPlayer
    void Advance(float deltaTime) override;
    bool UsesUnscaledTime() const override { return _unscaledTime; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayByName(std::string name) { Play(std::string_view(name)); }
    const AnimatorController* Ready(); // the controller, with state set up, or nullptr
    void Reset(const AnimatorController& controller);
    void Enter(int state, float normalizedTime);
    void TakeTransition(const AnimatorController::Compiled& compiled);
    bool Holds(const AnimatorController::Transition& t) const;
    void BindStates(const AnimatorController& controller);
    float StateLength() const;
    bool StateLoops() const;

    Ref<AnimatorController> _controller;
    float _speed = 1;
    bool _unscaledTime = false;

    const AnimatorController* _boundController = nullptr; // what the state below belongs to
    std::vector<int32_t> _parameters;
    int _state = -1;
    double _time = 0;       // seconds since the state began (later passes when looping)
    bool _fromStart = true; // the next step starts a play: an event at its start time fires
    uint64_t _serial = 0;   // bumps on every state change
    // A slot per state, bound with the controller and again only when no longer intact: units
    // change state several times a second, and finding a clip's bones is a walk by name.
    ClipBinding _binding;
    bool _warnedParameter = false;
};

} // namespace engine
