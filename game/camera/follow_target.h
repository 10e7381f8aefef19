// FollowTarget: a simple follow camera beside the rig. Once play has started it eases its
// object toward the target on the axes its MoveType names (each at the target's coordinate
// minus that axis's offset) and, with lookAt, turns its first child to face LookAtTarget.
// It records the camera's field of view and its placements on creation; ClearParameters puts
// them back.
#pragma once
#include "game/events/dispose_container.h"

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"
#include "engine/tween/tween.h"

namespace engine {
class Animator;
class Camera;
} // namespace engine

namespace game {

// The axes a FollowTarget follows.
enum class MoveType { OnlyZ = 0, ZX = 1, ZY = 2, ZXY = 3, XY = 4, OnlyX = 5, OnlyY = 6 };

// `position` with the axes of `type` replaced by the target's coordinate minus the offset.
// A value outside the enumeration throws std::out_of_range.
engine::Vec3 FollowPosition(MoveType type, const engine::Vec3& position, const engine::Vec3& target,
                            const engine::Vec3& offset);

class FollowTarget : public engine::Behaviour {
    MA_TYPE(FollowTarget)

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SetParametersATStart();
    void ClearParameters();
    // Stops the end animation.
    void AAAAASTOP();

    bool lookAt = false;
    engine::Ref<engine::Transform> LookAtTarget;
    engine::Ref<engine::Transform> target;
    game::MoveType MoveType = game::MoveType::OnlyZ;
    float YOffset = -1;
    float XOffset = -1;
    float ZOffset = 0;
    float cameraSpeed = 0.2f;
    engine::Ref<engine::Camera> inCamera;
    engine::Ref<engine::Animator> endAnimation;

private:
    void Follow();
    void LookAtFirstChild();

    float startFoV = 0;
    engine::Vec3 startPosition1{0}, startPosition2{0}, startPosition3{0};
    engine::Quat startRotation1{1, 0, 0, 0}, startRotation2{1, 0, 0, 0}, startRotation3{1, 0, 0, 0};
    bool _started = false;
    engine::TweenHandle _move;
    engine::TweenHandle _turn;
    EventDisposal _subscriptions;
};

} // namespace game
