/*
 * Moves an object after a target by starting a new short tween in each update, and can turn its
 * first child toward a second target. Awake records the starting view and subscribes to the events
 * that raise and lower _started, without which Update does nothing. Because the tweens are
 * restarted from the present pose, the motion keeps chasing a target that moves. The recorded
 * placements go two levels down, following the first child each time.
 */
#include "game/camera/follow_target.h"

#include "game/base/game_start_gate.h"
#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

#include <stdexcept>
#include <string>

namespace game {

MA_ENUM(MoveType, {"OnlyZ", MoveType::OnlyZ}, {"ZX", MoveType::ZX}, {"ZY", MoveType::ZY},
        {"ZXY", MoveType::ZXY}, {"XY", MoveType::XY}, {"OnlyX", MoveType::OnlyX},
        {"OnlyY", MoveType::OnlyY})

MA_REGISTER(FollowTarget, engine::Behaviour)

void FollowTarget::Reflect(engine::reflect::TypeBuilder<FollowTarget>& t) {
    t.Field("lookAt", &FollowTarget::lookAt)
        .Field("LookAtTarget", &FollowTarget::LookAtTarget)
        .Field("target", &FollowTarget::target)
        .Field("MoveType", &FollowTarget::MoveType)
        .Field("YOffset", &FollowTarget::YOffset)
        .Field("XOffset", &FollowTarget::XOffset)
        .Field("ZOffset", &FollowTarget::ZOffset)
        .Field("cameraSpeed", &FollowTarget::cameraSpeed)
        .Field("inCamera", &FollowTarget::inCamera)
        .Field("endAnimation", &FollowTarget::endAnimation)
        .Method("SetParametersATStart", &FollowTarget::SetParametersATStart)
        .Method("ClearParameters", &FollowTarget::ClearParameters)
        .Method("AAAAASTOP", &FollowTarget::AAAAASTOP);
}

// With ZX, position (1, 5, 2), target (4, 0, 9) and offset (-1, -1, 0), x becomes 4 - (-1) = 5, z
// becomes 9 - 0 = 9 and y stays 5. The offset is subtracted, so a negative one places the result
// on the positive side of the target.
engine::Vec3 FollowPosition(MoveType type, const engine::Vec3& position, const engine::Vec3& target,
                            const engine::Vec3& offset) {
    bool x = false, y = false, z = false;
    switch (type) {
    case MoveType::OnlyZ: z = true; break;
    case MoveType::ZX: z = x = true; break;
    case MoveType::ZY: z = y = true; break;
    case MoveType::ZXY: z = x = y = true; break;
    case MoveType::XY: x = y = true; break;
    case MoveType::OnlyX: x = true; break;
    case MoveType::OnlyY: y = true; break;
    default:
        // Without the throw, an unlisted value would leave all three flags false and the camera
        // would silently stay where it is.
        throw std::out_of_range("FollowTarget: MoveType " + std::to_string(int(type)) +
                                " is not one of OnlyZ..OnlyY");
    }
    engine::Vec3 result = position;
    if (x) result.x = target.x - offset.x;
    if (y) result.y = target.y - offset.y;
    if (z) result.z = target.z - offset.z;
    return result;
}

void FollowTarget::Awake() {
    // Recorded before this component first moves anything, so that ClearParameters has the
    // original view to return to.
    SetParametersATStart();
    // Play runs at once unless the start popup holds it; then it starts with StartGame.
    _started = !GameStartGate::IsHeld();
    using Callback = EventManager::Callback;
    EventManager::Add(GameStatesEM::StartGame, Callback([this] { _started = true; }))
        .AddTo(_subscriptions);
    EventManager::Add(GameStatesEM::EndGame, Callback([this] { _started = false; }))
        .AddTo(_subscriptions);
}

// The callbacks capture this object, so one left subscribed would write to _started after the
// object is gone.
void FollowTarget::OnDestroy() { _subscriptions.Dispose(); }

void FollowTarget::SetParametersATStart() {
    if (engine::Camera* camera = inCamera.Get()) startFoV = camera->FieldOfView();
    // The object itself is recorded in world space, its child and grandchild in local space. A
    // level that does not exist ends the recording early. Calling this again replaces the earlier
    // record.
    startPosition1 = transform().Position();
    startRotation1 = transform().Rotation();
    if (transform().ChildCount() == 0) return;
    engine::Transform& child = *transform().GetChild(0);
    startPosition2 = child.LocalPosition();
    startRotation2 = child.LocalRotation();
    if (child.ChildCount() == 0) return;
    engine::Transform& grandchild = *child.GetChild(0);
    startPosition3 = grandchild.LocalPosition();
    startRotation3 = grandchild.LocalRotation();
}

void FollowTarget::ClearParameters() {
    if (engine::Camera* camera = inCamera.Get()) camera->SetFieldOfView(startFoV);
    // The root goes first and carries the lower levels along; their local values then restore the
    // arrangement beneath it.
    transform().SetPositionAndRotation(startPosition1, startRotation1);
    if (transform().ChildCount() == 0) return;
    engine::Transform& child = *transform().GetChild(0);
    child.SetLocalPosition(startPosition2);
    child.SetLocalRotation(startRotation2);
    if (child.ChildCount() == 0) return;
    engine::Transform& grandchild = *child.GetChild(0);
    grandchild.SetLocalPosition(startPosition3);
    grandchild.SetLocalRotation(startRotation3);
}

void FollowTarget::AAAAASTOP() {
    if (engine::Animator* animator = endAnimation.Get()) animator->SetEnabled(false);
}

void FollowTarget::Update() {
    // The target is checked in each update, so following pauses while there is none and resumes
    // once one is set.
    if (!_started || !target) return;
    Follow();
    if (lookAt && LookAtTarget) LookAtFirstChild();
}

void FollowTarget::Follow() {
    // Axes that the MoveType leaves out take the object's current coordinate, so the tween has no
    // distance to cover on them.
    const engine::Vec3 destination = FollowPosition(
        MoveType, transform().Position(), target->Position(), {XOffset, YOffset, ZOffset});
    engine::TweenRunner& tweens = engine::Tweens();
    // This stops every tween of the transform, not just _move, so an older move cannot pull
    // against the new one.
    tweens.StopAll(&transform());
    engine::TweenOptions options;
    options.ease = engine::Ease::Linear;
    // The speed scales the duration, so a larger value follows more slowly: with a frame of 0.02
    // s, 0.2 gives a tween of 0.004 s and 5 gives one of 0.1 s.
    _move = tweens.Move(transform(), destination, engine::Time::DeltaTime() * cameraSpeed,
                        std::move(options));
}

void FollowTarget::LookAtFirstChild() {
    if (transform().ChildCount() == 0) return;
    engine::Transform& child = *transform().GetChild(0);
    // Pitch and roll are carried over from the child's current angles, so that only the heading is
    // aimed at the target.
    const engine::Vec3 euler = child.EulerAngles();
    const float yaw = engine::math::Heading(LookAtTarget->Position() - child.Position());
    engine::TweenRunner& tweens = engine::Tweens();
    // Just the previous turn is stopped here, leaving other tweens of the child running.
    tweens.Stop(_turn);
    engine::TweenOptions options;
    options.ease = engine::Ease::Linear;
    // At a frame time of 0.02 s the turn is given 0.2 s, longer than the frame, so it is normally
    // replaced before it ends and the child eases round.
    _turn = tweens.Rotate(child, engine::math::Euler({euler.x, yaw, euler.z}),
                          engine::Time::DeltaTime() * 10, std::move(options));
}

} // namespace game
