#include "game/units/waypoint_route.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

#include <glm/geometric.hpp>

namespace game {

MA_REGISTER(WaypointRoute, PathFinder)

void WaypointRoute::Reflect(engine::reflect::TypeBuilder<WaypointRoute>& t) {
    t.Field("_route", &WaypointRoute::_route)
        .Field("_reachDistance", &WaypointRoute::_reachDistance);
}

std::vector<engine::Transform*> WaypointRoute::PointsOf(const engine::Transform& route) {
    std::vector<engine::Transform*> points;
    for (engine::Transform* child : route.Children())
        if (child->gameObject().GetComponent<PathPoint>()) points.push_back(child);
    return points;
}

bool WaypointRoute::TryGetNextPoint(engine::Vec3& nextPoint) {
    nextPoint = engine::Vec3(0);
    if (!_pointsTaken) {
        engine::Transform* route = _route.Get();
        if (!route) return false;
        for (engine::Transform* point : PointsOf(*route)) _points.emplace_back(point);
        _pointsTaken = true;
    }
    const engine::Vec3 at = transform().Position();
    // Horizontal distance: a point authored on the ground is reached by a walker standing on
    // it whatever the height of its pivot.
    auto reached = [&](const engine::Vec3& p) {
        return glm::length(engine::Vec2(p.x - at.x, p.z - at.z)) <= _reachDistance;
    };
    // A point destroyed with its road counts as passed.
    auto passed = [&](size_t i) {
        engine::Transform* point = _points[i].Get();
        return !point || reached(point->Position());
    };
    while (_nextPointIndex < _points.size() && passed(_nextPointIndex)) ++_nextPointIndex;
    if (_nextPointIndex >= _points.size()) return false;
    nextPoint = _points[_nextPointIndex]->Position();
    return true;
}

} // namespace game
