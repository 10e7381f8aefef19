#include "game/camera/camera_state_switcher.h"

#include "game/camera/camera_holder.h"
#include "game/camera/camera_manager.h"
#include "game/camera/camera_state.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

#include <algorithm>

namespace game {

MA_REGISTER(CameraStateSwitcher, engine::Behaviour)

void CameraStateSwitcher::Reflect(engine::reflect::TypeBuilder<CameraStateSwitcher>& t) {
    t.Field("_states", &CameraStateSwitcher::_states)
        .Method("SetNextState", &CameraStateSwitcher::SetNextState)
        .Method("SetPreviousState", &CameraStateSwitcher::SetPreviousState)
        .Method("SetFirstState", &CameraStateSwitcher::SetFirstState)
        .Method("ResetStates", &CameraStateSwitcher::ResetStates)
        .Method("Freeze", &CameraStateSwitcher::Freeze)
        .Method("Unfreeze", &CameraStateSwitcher::Unfreeze)
        .Method("TryChangeState", &CameraStateSwitcher::TryChangeState);
}

void CameraStateSwitcher::Start() {
    _initialState = {transform().Position(), transform().Rotation()};
    _hasInitialState = true;
    for (auto& state : _states)
        if (CameraState* s = state.Get()) s->Controller = this;
    // The values in force start as the first state's, so the first transition does not blend in
    // from a zero offset (which would dip the camera towards its target).
    if (!_states.empty() && _states.front()) TakeValuesOf(*_states.front());
    SetFirstState();
}

void CameraStateSwitcher::UpdateState(float delta) {
    if (_isFreezed) return;
    if (CameraState* state = _state.Get()) state->OnUpdate(delta);
}

int CameraStateSwitcher::IndexOfState() const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_state && _states[i] == _state) return int(i);
    return -1;
}

void CameraStateSwitcher::SetNextState() {
    if (_states.empty()) return;
    const int current = IndexOfState();
    const size_t next = current < 0 ? 0 : (size_t(current) + 1) % _states.size();
    TryChangeState(_states[next].Get());
}

void CameraStateSwitcher::SetPreviousState() {
    if (_states.empty()) return;
    // Without a current state the last one is taken, like a step back from the first.
    const int current = IndexOfState();
    const size_t count = _states.size();
    const size_t previous = current < 0 ? count - 1 : (size_t(current) + count - 1) % count;
    TryChangeState(_states[previous].Get());
}

void CameraStateSwitcher::SetFirstState() {
    if (!_states.empty()) TryChangeState(_states.front().Get());
}

void CameraStateSwitcher::ResetStates() {
    if (!_hasInitialState) return; // nothing recorded yet: the rig is still where it started
    transform().SetPositionAndRotation(_initialState.position, _initialState.rotation);
}

void CameraStateSwitcher::ResetToFirstState() {
    engine::Tweens().StopAll(&transform());
    ResetStates();
    if (_states.empty() || !_states.front()) return;
    TakeValuesOf(*_states.front());
    SetFirstState();
}

void CameraStateSwitcher::TakeValuesOf(const CameraState& state) {
    _smoothSpeed = state.smoothSpeed;
    _smoothedOffset = state.offset;
}

void CameraStateSwitcher::TryChangeState(CameraState* state) {
    if (!state) return;
    _fromSpeed = _smoothSpeed;
    _fromOffset = _smoothedOffset;
    _transitionStart = engine::Time::GameTime();
    _state = state;
    state->Controller = this;

    // A switch during a transition starts the blend again from the values in force now.
    engine::TweenRunner& tweens = engine::Tweens();
    tweens.Stop(_transition);
    CameraManager* manager = CameraManager::Instance();
    CameraHolder* holder = manager ? manager->Holder() : nullptr;
    engine::Camera* camera = holder ? holder->Main() : nullptr;
    engine::Ref<engine::Camera> cameraRef(camera);
    engine::TweenOptions options;
    options.ease = engine::Ease::OutQuad;
    options.onUpdate = [this] { BlendTransition(); };
    // The tween belongs to the switcher: without a camera it still drives the blend.
    const float fromFov = camera ? camera->FieldOfView() : state->fov;
    _transition = tweens.Float(
        this, [cameraRef, fromFov] { return cameraRef ? cameraRef->FieldOfView() : fromFov; },
        [cameraRef](float fov) {
            if (cameraRef) cameraRef->SetFieldOfView(fov);
        },
        state->fov, state->transitionTime, std::move(options));
}

void CameraStateSwitcher::BlendTransition() {
    CameraState* state = _state.Get();
    if (!state) return;
    const double elapsed = engine::Time::GameTime() - _transitionStart;
    // Clamped before the smoothstep: past the end the curve would turn back down, so a last step
    // that lands a little late would stop short of the state's values.
    float a = state->transitionTime > 0 ? float(elapsed / state->transitionTime) : 1.f;
    a = std::clamp(a, 0.f, 1.f);
    a = a * a * (3 - 2 * a);
    _smoothSpeed = _fromSpeed + a * (state->smoothSpeed - _fromSpeed);
    _smoothedOffset = _fromOffset + a * (state->offset - _fromOffset);
}

} // namespace game
