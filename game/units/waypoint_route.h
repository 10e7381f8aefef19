// WaypointRoute: the path pattern of a walker that goes along an authored road once, point by
// point, and keeps its place on it. The road is an object whose children marked with PathPoint
// are the waypoints, in order (other children, like the road's own pieces, are not points).
// Unlike a patrol, stopping (a fight) does not send the walker back to the first point: each
// request hands out the first point not yet reached, so after a fight the walker heads on to
// where it was going. After the last point there is no point and the walker stands.
#pragma once
#include "game/units/path_finder.h"

#include <cstddef>
#include <vector>

namespace game {

class WaypointRoute final : public PathFinder {
    MA_TYPE(WaypointRoute)

    // The first point not reached yet, after passing every point within reach of the walker.
    bool TryGetNextPoint(engine::Vec3& nextPoint) override;
    // Keeps the walker's progress: the move state resets its pattern whenever it is left.
    void Reset() override {}

    engine::Transform* Route() const { return _route.Get(); }
    void SetRoute(engine::Transform* route) { _route.Reset(route); }
    void SetReachDistance(float distance) { _reachDistance = distance; }
    size_t NextPointIndex() const { return _nextPointIndex; }

    // The waypoints of `route`, in order: its children that carry a PathPoint.
    static std::vector<engine::Transform*> PointsOf(const engine::Transform& route);

private:
    engine::Ref<engine::Transform> _route;
    // Taken from the route at the first request; a road's points do not change in a level.
    std::vector<engine::Ref<engine::Transform>> _points;
    bool _pointsTaken = false;
    // A point this close to the walker counts as reached; kept above the movement's arrival
    // distance so that the point the walker has just arrived at is always passed.
    float _reachDistance = 0.5f;
    size_t _nextPointIndex = 0;
};

} // namespace game
