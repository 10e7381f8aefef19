// CameraStateSwitcher: the rig's list of camera states, the current one, and the smooth switch
// between them: the field of view is tweened to the new state's, while the smooth speed and the
// offset in force blend from their values at the switch to the new state's over its transition
// time. Frozen (during camera animations, or on request), no state updates run.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"
#include "engine/tween/tween.h"

#include <vector>

namespace game {

class CameraState;

class CameraStateSwitcher : public engine::Behaviour {
    MA_TYPE(CameraStateSwitcher)

    // A placement recorded at start.
    struct TransfromState {
        engine::Vec3 position{0};
        engine::Quat rotation{1, 0, 0, 0};
    };

    CameraState* State() const { return _state.Get(); }
    float SmoothSpeed() const { return _smoothSpeed; }
    const engine::Vec3& SmoothedOffset() const { return _smoothedOffset; }
    bool IsFreezed() const { return _isFreezed; }
    // Where the rig stood when the switcher started (none before that).
    bool HasInitialState() const { return _hasInitialState; }
    const TransfromState& InitialState() const { return _initialState; }
    const std::vector<engine::Ref<CameraState>>& States() const { return _states; }

    // Runs the current state's update unless there is none or the switcher is frozen.
    void UpdateState(float delta);
    void SetNextState();
    void SetPreviousState();
    void SetFirstState();
    // Puts the rig back where it was at start.
    void ResetStates();
    // ResetStates, with the first state's values in force at once, and the first state current:
    // a new level starts from the authored view instead of blending from the last level's.
    void ResetToFirstState();
    void Freeze() { _isFreezed = true; }
    void Unfreeze() { _isFreezed = false; }
    // Makes `state` current with a transition; none is ignored.
    void TryChangeState(CameraState* state);

    // Tests and code that builds a rig: the states, before the switcher starts.
    void SetStates(std::vector<engine::Ref<CameraState>> states) { _states = std::move(states); }

protected:
    void Start() override;

private:
    int IndexOfState() const;
    void TakeValuesOf(const CameraState& state);
    void BlendTransition();

    std::vector<engine::Ref<CameraState>> _states;
    engine::Ref<CameraState> _state;
    float _smoothSpeed = 0;
    engine::Vec3 _smoothedOffset{0};
    TransfromState _initialState;
    bool _hasInitialState = false;
    bool _isFreezed = false;

    // The running transition: the values it blends from and when it began (scaled game time).
    float _fromSpeed = 0;
    engine::Vec3 _fromOffset{0};
    double _transitionStart = 0;
    engine::TweenHandle _transition;
};

} // namespace game
