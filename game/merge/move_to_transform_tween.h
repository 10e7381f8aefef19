// MoveToTransformTween: moves one component's object toward a target (a transform, a function
// re-read every frame, or a fixed point) with a pluggable movement type, and reports the end
// once the object is within the minimum distance of the target.
#pragma once
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/merge/movement_types.h"

#include <functional>
#include <memory>

namespace game {

template <class TMovement, class TObject>
class MoveToTransformTween {
public:
    using CompleteAction = std::function<void(TObject*)>;
    using TargetFunction = std::function<engine::Vec3()>;

    MoveToTransformTween(std::unique_ptr<TMovement> movementType, float minimumDistance,
                         const engine::Vec3& targetOffset = engine::Vec3(0))
        : TargetOffset(targetOffset), _movementType(std::move(movementType)),
          _minimumDistance(minimumDistance) {}

    engine::Vec3 TargetOffset;

    TObject* TweenObject() const { return _tweenObject.Get(); }
    TMovement& MovementType() const { return *_movementType; }
    bool IsFinished() const { return _isFinished; }

    // Re-evaluated at every use, so a moving target is followed.
    engine::Vec3 TargetPosition() const {
        if (_targetTransform) return _targetTransform->Position();
        if (_getTarget) return _getTarget();
        return _targetPosition;
    }

    void StartTween(TObject* object, engine::Transform* target, float speed,
                    CompleteAction complete) {
        Store(object, nullptr);
        _targetTransform.Reset(target);
        Begin(speed, std::move(complete));
    }
    void StartTween(TObject* object, TargetFunction getTarget, float speed,
                    CompleteAction complete) {
        StartTween(object, std::move(getTarget), nullptr, speed, std::move(complete));
    }
    void StartTween(TObject* object, const engine::Vec3& point, engine::Transform* forward,
                    float speed, CompleteAction complete) {
        Store(object, forward);
        _targetPosition = point;
        Begin(speed, std::move(complete));
    }
    void StartTween(TObject* object, TargetFunction getTarget, engine::Transform* forward,
                    float speed, CompleteAction complete) {
        Store(object, forward);
        _getTarget = std::move(getTarget);
        Begin(speed, std::move(complete));
    }

    // One step; true once the move has ended. A moved object that has been destroyed ends the
    // move without the completion callback, so the tween never acts on a dead object.
    bool Update(float dt) {
        if (_isFinished) return true;
        TObject* object = _tweenObject.Get();
        if (!object) return Finish();
        engine::Transform& t = object->transform();
        const engine::Vec3 target = TargetPosition();
        t.SetPosition(_movementType->NextPosition(target, dt));
        const float distance = glm::distance(t.Position(), target);
        if (engine::Transform* forward = _forward.Get()) t.SetForward(forward->Forward());
        if (distance > _minimumDistance) return false;
        CompleteAction complete = std::move(_completeAction);
        Finish();
        if (complete) complete(object);
        return true;
    }

    // Ends the move without its callback and forgets the object.
    void Cancel() {
        Finish();
        _tweenObject.Reset();
    }

private:
    void Store(TObject* object, engine::Transform* forward) {
        _tweenObject.Reset(object);
        _targetTransform.Reset();
        _getTarget = nullptr;
        _targetPosition = engine::Vec3(0);
        _forward.Reset(forward);
        _isFinished = false;
    }
    void Begin(float speed, CompleteAction complete) {
        _movementType->Speed = speed;
        TObject* object = _tweenObject.Get();
        const engine::Vec3 start = object ? object->transform().Position() : TargetPosition();
        _movementType->Init(start, TargetPosition());
        _completeAction = std::move(complete);
    }
    bool Finish() {
        _isFinished = true;
        _completeAction = nullptr;
        return true;
    }

    engine::Vec3 _targetPosition{0};
    engine::Ref<engine::Transform> _targetTransform;
    TargetFunction _getTarget;
    engine::Ref<TObject> _tweenObject;
    std::unique_ptr<TMovement> _movementType;
    float _minimumDistance;
    bool _isFinished = true;
    CompleteAction _completeAction;
    engine::Ref<engine::Transform> _forward;
};

} // namespace game
