/*
 * Supplies waypoints on request: the caller asks TryGetNextPoint for one point, travels there and
 * asks again. PathToTarget looks up a position afresh on each request, with the hero shared
 * through one static reference. Patrolling keeps an index that moves one step per request, even
 * when the caller then rejects the point.
 */
#include "game/units/path_finder.h"

#include "engine/core/static_reset.h"
#include "engine/core/transform.h"

#include <algorithm>

namespace game {

MA_REGISTER_ABSTRACT(PathFinder, engine::Behaviour)
MA_REGISTER(PathToTarget, PathFinder)
MA_REGISTER(Patrolling, PathFinder)
MA_REGISTER(PathPoint, engine::Behaviour)
MA_ENUM(PathToTarget::SearchType, {"Player", PathToTarget::SearchType::Player})
MA_ENUM(Patrolling::PatrolType, {"PingPong", Patrolling::PatrolType::PingPong},
        {"Loop", Patrolling::PatrolType::Loop}, {"Once", Patrolling::PatrolType::Once})

namespace {
engine::Ref<engine::Transform> playerInstance;
}

MA_STATIC_RESET(PathToTarget::ResetForTests)

void PathFinder::Reflect(engine::reflect::TypeBuilder<PathFinder>& t) {
    t.Method("Reset", &PathFinder::Reset);
}

void PathToTarget::Reflect(engine::reflect::TypeBuilder<PathToTarget>& t) {
    t.Field("_isSearchTarget", &PathToTarget::_isSearchTarget)
        .Field("_target", &PathToTarget::_target)
        .Field("_searchBy", &PathToTarget::_searchBy);
}

void Patrolling::Reflect(engine::reflect::TypeBuilder<Patrolling>& t) {
    t.Field("_points", &Patrolling::_points).Field("_patrolType", &Patrolling::_patrolType);
}

void PathPoint::Reflect(engine::reflect::TypeBuilder<PathPoint>& t) {
    t.Field("_isDebug", &PathPoint::_isDebug)
        .Field("_size", &PathPoint::_size)
        .Field("_color", &PathPoint::_color);
}

void PathToTarget::SetPlayerInstance(engine::Transform* player) { playerInstance.Reset(player); }

engine::Transform* PathToTarget::PlayerInstance() { return playerInstance.Get(); }

bool PathToTarget::TryGetNextPoint(engine::Vec3& nextPoint) {
    nextPoint = engine::Vec3(0);
    // Looked up on each request, so a hero created later is found. It also replaces a target given
    // through SetTarget, and clears it when no hero is registered.
    if (_isSearchTarget && _searchBy == SearchType::Player) _target.Reset(PlayerInstance());
    engine::Transform* target = _target.Get();
    if (!target) return false;
    nextPoint = target->Position();
    return true;
}

// The index starts before the first point when the patrol is created, not on its first frame:
// a hero set moving before its first frame would otherwise be sent to its first point twice
// and stop there.
void Patrolling::Reset() { _currentPointIndex = -1; }

void Patrolling::Advance() {
    // Signed, because it is compared with an index that starts at -1.
    const int32_t last = static_cast<int32_t>(_points.size()) - 1;
    switch (_patrolType) {
    case PatrolType::Once:
        // With three points the requests give 0, 1, 2; the fourth pulls the index back to 2 and
        // marks the end, so no point is returned.
        if (++_currentPointIndex > last) {
            _currentPointIndex = last;
            _pathIsEnd = true;
        }
        break;
    case PatrolType::Loop:
        if (++_currentPointIndex > last) _currentPointIndex = 0;
        break;
    case PatrolType::PingPong:
        // The turn is decided before the step: three points give 0, 1, 2, 1, 0, 1. After a Reset
        // on the way back, the index of -1 also flips the direction, so the patrol sets off
        // forwards from the first point. With a single point the index swings between 0 and -1.
        if ((!_isReverse && _currentPointIndex >= last) || (_isReverse && _currentPointIndex <= 0))
            _isReverse = !_isReverse;
        _currentPointIndex += _isReverse ? -1 : 1;
        break;
    }
}

bool Patrolling::TryGetNextPoint(engine::Vec3& nextPoint) {
    nextPoint = engine::Vec3(0);
    // Has to come before Advance and the clamp, since an empty list would make the clamp's upper
    // bound -1, below its lower bound.
    if (_points.empty()) return false;
    Advance();
    if (_pathIsEnd) return false;
    // Clamped into the list: a one-point ping-pong keeps handing out its only point.
    int32_t index = std::clamp<int32_t>(_currentPointIndex, 0, int32_t(_points.size()) - 1);
    engine::Transform* point = _points[index].Get();
    // The index has already moved on, so the next request tries the point after the missing one.
    if (!point) return false;
    nextPoint = point->Position();
    return true;
}

} // namespace game
