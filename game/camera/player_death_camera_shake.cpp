/*
 * Runs a camera shake as a task that writes a curve's value into the noise component on the same
 * object once per frame. Events bound in Awake start and stop it. Whether a shake is stopped or
 * reaches the curve's end, the amplitude goes to 0 and an animation it interrupted is ended;
 * _interruptedAnimation carries that duty from StartShake to whichever ending comes first.
 */
#include "game/camera/player_death_camera_shake.h"

#include "game/base/level_loop_events.h"
#include "game/camera/camera_animator.h"
#include "game/camera/camera_events.h"
#include "game/camera/camera_manager.h"
#include "game/camera/virtual_camera_noise.h"
#include "game/events/event_manager.h"

#include "engine/core/time.h"

namespace game {

MA_REGISTER(PlayerDeathCameraShake, engine::Behaviour)

void PlayerDeathCameraShake::Reflect(engine::reflect::TypeBuilder<PlayerDeathCameraShake>& t) {
    t.Field("_ampliduteByRealTime", &PlayerDeathCameraShake::_ampliduteByRealTime)
        .Method("StartShake", &PlayerDeathCameraShake::StartShake)
        .Method("StopShake", &PlayerDeathCameraShake::StopShake);
}

void PlayerDeathCameraShake::Awake() {
    _noise = GetComponent<VirtualCameraNoise>();
    using Callback = EventManager::Callback;
    EventManager::Add(GameStatesEM::EndGame,
                      Callback::Bind(this, &PlayerDeathCameraShake::StopShake))
        .AddTo(_subscriptions);
    EventManager::Add(CameraEM::StopShake, Callback::Bind(this, &PlayerDeathCameraShake::StopShake))
        .AddTo(_subscriptions);
    EventManager::Add(CameraEM::StartShake,
                      Callback::Bind(this, &PlayerDeathCameraShake::StartShake))
        .AddTo(_subscriptions);
}

// The callbacks are bound to this object, so they have to go when it does.
void PlayerDeathCameraShake::OnDestroy() { _subscriptions.Dispose(); }

void PlayerDeathCameraShake::StartShake() {
    // Two running tasks would both write the amplitude. The flag is left alone here: if the first
    // shake interrupted an animation, the end of the second one still ends it.
    StopTask(_shake);
    SetAmplitude(0);
    CameraManager* manager = CameraManager::Instance();
    CameraAnimator* animator = manager ? manager->Animator() : nullptr;
    if (animator && animator->IsPlaying()) {
        animator->Interrupt();
        _interruptedAnimation = true;
    }
    _shake = StartTask(Shake());
}

// A stop also puts the camera back at rest: left at its last amplitude, the noise would keep
// shaking the camera for good.
void PlayerDeathCameraShake::StopShake() {
    StopTask(_shake);
    SetAmplitude(0);
    EndInterruptedAnimation();
}

engine::Task PlayerDeathCameraShake::Shake() {
    const float end = _ampliduteByRealTime.EndTime();
    // Unscaled time keeps the shake at real speed whatever the time scale. With an end of 0.5 and
    // frames of 0.2 s, the curve is read at 0, 0.2 and 0.4, and the loop ends at 0.6.
    for (float t = 0; t < end; t += engine::Time::UnscaledDeltaTime()) {
        SetAmplitude(_ampliduteByRealTime.Evaluate(t));
        co_await engine::NextFrame{};
    }
    // The curve's end point is not evaluated, so rest has to be set here.
    SetAmplitude(0);
    EndInterruptedAnimation();
}

void PlayerDeathCameraShake::SetAmplitude(float amplitude) {
    if (VirtualCameraNoise* noise = _noise.Get()) noise->SetAmplitudeGain(amplitude);
}

void PlayerDeathCameraShake::EndInterruptedAnimation() {
    // Reads and clears the flag in one step, so a StopShake after a finished shake does not end an
    // unrelated animation.
    if (!std::exchange(_interruptedAnimation, false)) return;
    CameraManager* manager = CameraManager::Instance();
    if (CameraAnimator* animator = manager ? manager->Animator() : nullptr)
        animator->EndAnimation();
}

} // namespace game
