// VirtualCameraNoise: the noise stage of the camera: it shakes its object's local placement
// around the placement it had at creation, by the amplitude gain times a smooth noise of real
// time. At gain 0 the object sits exactly at that placement again, so a shake ends where it
// began. Put it on the camera object below the rig, which moves the camera's parents. Camera
// extensions on the same object (lock_camera_y.h) adjust the raw position before the noise.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"

#include <vector>

namespace game {

class CameraExtension;

class VirtualCameraNoise : public engine::Behaviour {
    MA_TYPE(VirtualCameraNoise)

    float AmplitudeGain() const { return _amplitudeGain; }
    void SetAmplitudeGain(float gain);
    float FrequencyGain() const { return _frequencyGain; }
    void SetFrequencyGain(float gain) { _frequencyGain = gain; }

    void Awake() override;
    void LateUpdate() override;

private:
    void Apply(double time);
    // The raw local position after the enabled extensions' position stage; false (and
    // `position` untouched) when no extension is enabled.
    bool RunPositionStage(engine::Vec3& position);

    float _amplitudeGain = 0;
    float _frequencyGain = 1;
    engine::Vec3 _positionAmplitude{0.25f, 0.25f, 0.1f}; // units at gain 1
    engine::Vec3 _rotationAmplitude{1.5f, 1.5f, 2.f};    // degrees at gain 1
    float _frequency = 9;                                // cycles per second at gain 1
    engine::Vec3 _restPosition{0};
    engine::Quat _restRotation{1, 0, 0, 0};
    double _phase = 0; // advances with real time times the frequency gain
    bool _displaced = false;
    std::vector<CameraExtension*> _extensions; // reused every frame
};

} // namespace game
