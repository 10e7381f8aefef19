// RouteRoad: lays the road along a route, so that the road a level shows is always the one its
// hero walks. On the route's object (see WaypointRoute), it puts one piece of road from each
// waypoint to the next: a clone of the piece template (a 1 x 1 road surface around its pivot,
// lengthwise along z), stretched to the distance between the two points and turned along it,
// and a round joint (a clone of the joint template, 1 across) on every waypoint, which fills
// the bends and rounds off the two ends.
#pragma once
#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"

namespace game {

class RouteRoad final : public engine::Behaviour {
    MA_TYPE(RouteRoad)

    void Awake() override;

    size_t PieceCount() const { return _pieces; }

private:
    void LayPiece(const engine::Vec3& from, const engine::Vec3& to);
    void LayJoint(const engine::Vec3& at);
    void Paint(engine::GameObject& part) const;

    engine::Ref<engine::Template> _pieceTemplate;
    engine::Ref<engine::Template> _jointTemplate;
    float _width = 2.f;
    engine::Color _color{0.78f, 0.68f, 0.47f, 1.f};
    size_t _pieces = 0;
};

} // namespace game
