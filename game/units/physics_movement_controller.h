// PhysicsMovementController: moves a unit's body in a straight line towards one waypoint at a
// time, by setting its position in each physics step, and turns it towards the direction of
// travel (horizontally). Waypoints come from a PathFinder; on arrival the next one is asked for.
// With no waypoint (or one within the arrival distance) it logs "PATH NOT FOUND" and stands.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"

namespace engine {
class Rigidbody;
}

namespace game {

class PathFinder;

class PhysicsMovementController final : public engine::Behaviour {
    MA_TYPE(PhysicsMovementController)

    void Init(float movementSpeed, float angularSpeed);
    void StartMoving() { Calculate(); }
    // Stops and resets the path pattern.
    void StopMoving();
    // Fetches the next waypoint, or stops.
    void Calculate();

    bool PathFound() const { return _pathFound; }
    engine::Vec3 TargetPosition() const { return _targetPosition; }
    PathFinder* PathPattern() const { return _pathPattern.Get(); }
    void SetPathPattern(PathFinder* pattern);
    void SetBody(engine::Rigidbody* body);
    void SetUpdateRotation(bool update) { _updateRotation = update; }
    float Speed() const { return _speed; }

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Vec3 BodyPosition() const;

    engine::Ref<PathFinder> _pathPattern;
    engine::Ref<engine::Rigidbody> _body;
    float _nextPathTolerance = 0.2f;
    float _speed = 5;
    float _angularSpeed = 15; // the body turns by at most ten times this, in degrees per second
    bool _updateRotation = true;
    bool _onAwake = false;
    engine::Vec3 _targetPosition{0};
    engine::Quat _targetRotation{1, 0, 0, 0};
    bool _pathFound = false;
};

} // namespace game
