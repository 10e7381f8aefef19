/*
 * Drives a body along waypoints, one leg at a time. Calculate takes a point from the path pattern
 * and stores target position and rotation; FixedUpdate then moves and turns the body until it is
 * near enough to call Calculate again. _pathFound switches the movement on and off. The target is
 * a snapshot, so a moving hero is followed only as often as Calculate runs.
 */
#include "game/units/physics_movement_controller.h"

#include "game/damage/damage_parameter.h"
#include "game/units/path_finder.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

#include <glm/geometric.hpp>

namespace game {

MA_REGISTER(PhysicsMovementController, engine::Behaviour)

void PhysicsMovementController::SetPathPattern(PathFinder* pattern) { _pathPattern.Reset(pattern); }

void PhysicsMovementController::SetBody(engine::Rigidbody* body) { _body.Reset(body); }

void PhysicsMovementController::Reflect(
    engine::reflect::TypeBuilder<PhysicsMovementController>& t) {
    t.Field("_pathPattern", &PhysicsMovementController::_pathPattern)
        .Field("_body", &PhysicsMovementController::_body)
        .Field("_nextPathTolerance", &PhysicsMovementController::_nextPathTolerance)
        .Field("_speed", &PhysicsMovementController::_speed)
        .Field("_angularSpeed", &PhysicsMovementController::_angularSpeed)
        .Field("_updateRotation", &PhysicsMovementController::_updateRotation)
        .Field("_onAwake", &PhysicsMovementController::_onAwake)
        .Method("StartMoving", &PhysicsMovementController::StartMoving)
        .Method("StopMoving", &PhysicsMovementController::StopMoving);
}

void PhysicsMovementController::Init(float movementSpeed, float angularSpeed) {
    _speed = movementSpeed;
    _angularSpeed = angularSpeed;
}

void PhysicsMovementController::StopMoving() {
    _pathFound = false;
    // Sends a patrol back to its beginning, so the next StartMoving heads for the first point and
    // not the one left unreached.
    if (PathFinder* pattern = _pathPattern.Get()) pattern->Reset();
}

engine::Vec3 PhysicsMovementController::BodyPosition() const {
    engine::Rigidbody* body = _body.Get();
    return body ? body->Position() : transform().Position();
}

void PhysicsMovementController::Calculate() {
    engine::Vec3 p = BodyPosition();
    engine::Vec3 q{0};
    PathFinder* pattern = _pathPattern.Get();
    // The distance includes height. Asking for the point already advances a patrol, so a point
    // within the tolerance is used up and the unit stops instead of trying the next.
    if (pattern && pattern->TryGetNextPoint(q) && glm::length(q - p) > _nextPathTolerance) {
        _targetPosition = q;
        // Height is left out so that the body does not tilt towards a higher or lower waypoint.
        _targetRotation = engine::math::LookRotation(engine::Vec3(q.x - p.x, 0, q.z - p.z));
        _pathFound = true;
        return;
    }
    _pathFound = false;
    engine::Log::Info("PATH NOT FOUND");
}

void PhysicsMovementController::Start() {
    if (_onAwake) Calculate();
}

void PhysicsMovementController::FixedUpdate() {
    engine::Rigidbody* body = _body.Get();
    if (!_pathFound || !body) return;
    const float step = engine::Time::FixedDeltaTime();
    engine::Vec3 direction = DirectionBetween(transform().Position(), _targetPosition);
    body->SetPosition(body->Position() + direction * _speed * step);
    // Asks for the next point within the same step, so a patrol goes on without a pause.
    if (glm::length(_targetPosition - transform().Position()) < _nextPathTolerance) Calculate();
    // At an angular speed of 15 and a step of 0.02 s the limit is 15 * 0.02 * 10 = 3 degrees per
    // step. Turning ends together with the movement, even if the target rotation has not been
    // reached.
    if (_updateRotation)
        body->SetRotation(engine::math::RotateTowards(body->Rotation(), _targetRotation,
                                                      _angularSpeed * step * 10.f));
}

} // namespace game
