/*
 * Offsets a camera object around its rest placement with smooth noise. LateUpdate advances a phase
 * and Apply rebuilds the placement from the stored rest values, so offsets do not add up from
 * frame to frame. Enabled extensions may first change the rest position; noise scaled by the
 * amplitude gain goes on top.
 */
#include "game/camera/virtual_camera_noise.h"

#include "game/camera/lock_camera_y.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

#include <cmath>

namespace game {

MA_REGISTER(VirtualCameraNoise, engine::Behaviour)

void VirtualCameraNoise::Reflect(engine::reflect::TypeBuilder<VirtualCameraNoise>& t) {
    t.Field("_amplitudeGain", &VirtualCameraNoise::_amplitudeGain)
        .Field("_frequencyGain", &VirtualCameraNoise::_frequencyGain)
        .Field("_positionAmplitude", &VirtualCameraNoise::_positionAmplitude)
        .Field("_rotationAmplitude", &VirtualCameraNoise::_rotationAmplitude)
        .Field("_frequency", &VirtualCameraNoise::_frequency);
}

namespace {

// A smooth wobble in [-1, 1]: two sines of unrelated frequencies, so it never looks periodic.
float Wobble(double phase, double seed) {
    // The weights 0.6 and 0.4 add up to 1, which bounds the result. The factor 6.2831853 is a full
    // turn, so a phase step of 1 is one cycle of the first sine.
    return float(0.6 * std::sin(phase * 6.2831853 + seed) +
                 0.4 * std::sin(phase * 6.2831853 * 2.31 + seed * 1.7));
}

// Different rates and seeds keep the three axes from moving in step.
engine::Vec3 Wobble3(double phase, double seed) {
    return {Wobble(phase, seed), Wobble(phase * 1.13, seed + 2.1),
            Wobble(phase * 0.87, seed + 4.3)};
}

} // namespace

// Must be read before Apply moves the object, or the noise would become part of the rest
// placement.
void VirtualCameraNoise::Awake() {
    _restPosition = transform().LocalPosition();
    _restRotation = transform().LocalRotation();
}

void VirtualCameraNoise::SetAmplitudeGain(float gain) {
    _amplitudeGain = gain;
    if (gain == 0) Apply(_phase); // back at rest at once, not a frame later
}

void VirtualCameraNoise::LateUpdate() {
    // Summing steps, instead of multiplying total time by the frequency, lets the gain change
    // without a jump in the noise. At the default frequency 9 and gain 1, a 0.02 s frame adds 0.18
    // cycles.
    _phase += double(engine::Time::UnscaledDeltaTime()) * _frequency * _frequencyGain;
    Apply(_phase);
}

bool VirtualCameraNoise::RunPositionStage(engine::Vec3& position) {
    _extensions.clear();
    gameObject().GetComponents(_extensions);
    engine::Transform* parent = transform().Parent();
    // Extensions work in world space, so the rest position goes through the parent and the result
    // comes back the same way. They run in turn on the same position.
    engine::Vec3 world = parent ? parent->TransformPoint(_restPosition) : _restPosition;
    bool extended = false;
    for (CameraExtension* extension : _extensions) {
        if (!extension->IsActiveAndEnabled()) continue;
        extension->PositionStage(world);
        extended = true;
    }
    if (extended) position = parent ? parent->InverseTransformPoint(world) : world;
    return extended;
}

void VirtualCameraNoise::Apply(double phase) {
    engine::Vec3 raw = _restPosition;
    const bool extended = RunPositionStage(raw);
    // An enabled extension needs a write even at gain 0, because its result can differ from the
    // rest position.
    if (_amplitudeGain == 0 && !extended) {
        if (!_displaced) return; // at rest: nothing to write
        transform().SetLocalPosition(_restPosition);
        transform().SetLocalRotation(_restRotation);
        _displaced = false;
        return;
    }
    // Stays set while an extension runs, so the first Apply at gain 0 after it is disabled
    // restores the rest placement once.
    _displaced = true;
    // With the default amplitudes, gain 2 moves x by at most 0.5 units and turns it by at most 3
    // degrees.
    const engine::Vec3 move = Wobble3(phase, 0.3) * _positionAmplitude * _amplitudeGain;
    const engine::Vec3 turn = Wobble3(phase, 7.9) * _rotationAmplitude * _amplitudeGain;
    transform().SetLocalPosition(raw + move);
    transform().SetLocalRotation(_restRotation * engine::math::Euler(turn));
}

} // namespace game
