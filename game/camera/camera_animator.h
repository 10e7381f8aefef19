// CameraAnimator: plays authored camera animations (states of the rig's animator). While one
// plays the camera states are frozen; the animation's last event calls EndAnimation, which runs
// the end action, switches the animator off if asked and lets the states run again.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Transform;
} // namespace engine

namespace game {

class CameraAnimator : public engine::Behaviour {
    MA_TYPE(CameraAnimator)

    // Freezes the states and plays the animator state `name` from its start.
    void Play(const std::string& name, std::function<void()> endAction = {},
              bool needDisable = true);
    // Called by the animation when it ends.
    void EndAnimation();
    bool IsPlaying() const { return _isPlaying; }
    // Stops the animation where it is and puts the animated parts back to where they were when
    // it began; the states stay frozen until EndAnimation. A shake uses it to take over.
    void Interrupt();

    // For content: plays with the authored disable flag and no end action.
    void PlayAnimation(std::string name) { Play(name, {}, _disableOnCompletion); }

protected:
    // An unset animator is the one on this object: its clip events reach EndAnimation there.
    void Awake() override;

private:
    void RecordPose();
    void RestorePose();

    engine::Ref<engine::Animator> _animator;
    bool _disableOnCompletion = true;
    std::function<void()> _endAction;
    bool _needDisable = true;
    bool _isPlaying = false;
    struct PartPose {
        engine::Ref<engine::Transform> part;
        engine::Vec3 position{0};
        engine::Quat rotation{1, 0, 0, 0};
        engine::Vec3 scale{1};
    };
    std::vector<PartPose> _pose;
};

} // namespace game
