// Stages added to the virtual camera, the object carrying VirtualCameraNoise: each frame, before
// the noise is added, the camera's raw world position passes through every enabled extension
// on that object. LockCameraY pins the height, so the camera keeps one level over uneven ground
// while the rig follows the hero.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"

namespace game {

class CameraExtension : public engine::Behaviour {
    MA_TYPE(CameraExtension)
    // The position stage: may change the raw world position before the noise stage.
    virtual void PositionStage(engine::Vec3& rawPosition) = 0;
};

class LockCameraY final : public CameraExtension {
    MA_TYPE(LockCameraY)
    void PositionStage(engine::Vec3& rawPosition) override { rawPosition.y = YPosition; }

    float YPosition = 10;
};

} // namespace game
