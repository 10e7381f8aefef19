// Path patterns: where a moving unit goes next. PathFinder hands out one waypoint at a time;
// PathToTarget answers with a target's current position (normally the hero), Patrolling walks
// a fixed list of points. PathPoint marks a waypoint object in content.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class PathFinder : public engine::Behaviour {
    MA_TYPE(PathFinder)

    // False (and the zero vector) when there is no point.
    virtual bool TryGetNextPoint(engine::Vec3& nextPoint) = 0;
    virtual void Reset() {}
};

class PathToTarget final : public PathFinder {
    MA_TYPE(PathToTarget)

    enum class SearchType : int32_t { Player = 0 };

    bool TryGetNextPoint(engine::Vec3& nextPoint) override;
    void SetTarget(engine::Transform* target) { _target.Reset(target); }
    void SetIsSearchTarget(bool search) { _isSearchTarget = search; }

    // The hero's current instance, which searching patterns head for. The hero registers its
    // transform when it is created; the registration ends with the hero's destruction.
    static void SetPlayerInstance(engine::Transform* player);
    static engine::Transform* PlayerInstance();
    // Forgets the hero's instance (tests).
    static void ResetForTests() { SetPlayerInstance(nullptr); }

private:
    bool _isSearchTarget = false;
    engine::Ref<engine::Transform> _target;
    SearchType _searchBy = SearchType::Player;
};

class Patrolling final : public PathFinder {
    MA_TYPE(Patrolling)

    enum class PatrolType : int32_t { PingPong = 0, Loop = 1, Once = 2 };

    bool TryGetNextPoint(engine::Vec3& nextPoint) override;
    // Back to before the first point; an ended Once patrol stays ended.
    void Reset() override;

    const std::vector<engine::Ref<engine::Transform>>& Points() const { return _points; }
    void SetPoints(std::vector<engine::Ref<engine::Transform>> points) {
        _points = std::move(points);
    }
    void SetPatrolType(PatrolType type) { _patrolType = type; }

private:
    void Advance();

    std::vector<engine::Ref<engine::Transform>> _points;
    PatrolType _patrolType = PatrolType::PingPong;
    int32_t _currentPointIndex = -1;
    bool _pathIsEnd = false;
    bool _isReverse = false;
};

// A waypoint marker; the editor draws it as a wire sphere. No run-time behaviour.
class PathPoint final : public engine::Behaviour {
    MA_TYPE(PathPoint)

private:
    bool _isDebug = false;
    float _size = 0.2f;
    engine::Color _color{0, 1, 1, 1};
};

} // namespace game
