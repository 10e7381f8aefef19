// PlayerDeathCameraShake: shakes the camera on CameraEM.StartShake, with the noise amplitude
// following an authored curve over real seconds, and stops on CameraEM.StopShake or at the end
// of the game. A shake that starts while a camera animation plays takes over: the animation is
// interrupted, and when the shake ends the animation is ended, so the camera states resume.
#pragma once
#include "game/camera/float_curve.h"
#include "game/events/dispose_container.h"

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/reflect/reflect.h"

namespace game {

class VirtualCameraNoise;

class PlayerDeathCameraShake : public engine::Behaviour {
    MA_TYPE(PlayerDeathCameraShake)

    void StartShake();
    // Ends a running shake; the camera goes back to rest.
    void StopShake();
    bool IsShaking() const { return IsTaskRunning(_shake); }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Task Shake();
    void SetAmplitude(float amplitude);
    void EndInterruptedAnimation();

    FloatCurve _ampliduteByRealTime;
    engine::Ref<VirtualCameraNoise> _noise;
    engine::TaskHandle _shake;
    bool _interruptedAnimation = false;
    EventDisposal _subscriptions;
};

} // namespace game
