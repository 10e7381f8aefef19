/*
 * Builds the whole road once, in Awake, from the positions the route's points have at that moment;
 * points moved later do not move the road. Joints and pieces are laid in turn along the route, so
 * four points give four joints and up to three pieces. Every clone is parented to the route's
 * object and painted in the one colour.
 */
#include "game/units/route_road.h"

#include "game/units/waypoint_route.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/instantiate.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace game {

MA_REGISTER(RouteRoad, engine::Behaviour)

void RouteRoad::Reflect(engine::reflect::TypeBuilder<RouteRoad>& t) {
    t.Field("_pieceTemplate", &RouteRoad::_pieceTemplate)
        .Field("_jointTemplate", &RouteRoad::_jointTemplate)
        .Field("_width", &RouteRoad::_width)
        .Field("_color", &RouteRoad::_color);
}

void RouteRoad::Awake() {
    // Both templates are required, and nothing is laid without them. When both are missing, the
    // message names the piece template alone.
    if (!_pieceTemplate.Get() || !_jointTemplate.Get()) {
        engine::Log::Error("RouteRoad on '{}': no road {} template ({})", gameObject().Name(),
                           _pieceTemplate.Get() ? "joint" : "piece",
                           _pieceTemplate.Get() ? "_jointTemplate" : "_pieceTemplate");
        return;
    }
    // The points are collected before the first clone is parented to this same transform, so the
    // road's own parts cannot end up among them.
    const std::vector<engine::Transform*> points = WaypointRoute::PointsOf(transform());
    for (size_t i = 0; i < points.size(); ++i) {
        LayJoint(points[i]->Position());
        if (i > 0) LayPiece(points[i - 1]->Position(), points[i]->Position());
    }
}

void RouteRoad::LayPiece(const engine::Vec3& from, const engine::Vec3& to) {
    // Height is left out of the direction and length but kept in the centre. From (0, 0, 0) to (3,
    // 2, 4), the piece is 5 long, lies level and is centred at (1.5, 1, 2).
    const engine::Vec3 along(to.x - from.x, 0, to.z - from.z);
    const float length = glm::length(along);
    // Also keeps a zero direction, which has no heading, from reaching LookRotation. Points that
    // differ only in height stop here too.
    if (length <= 1e-4f) return; // two points on one spot: nothing to pave
    engine::GameObject* piece = engine::Instantiate(
        _pieceTemplate.Get(), (from + to) * 0.5f, engine::math::LookRotation(along), &transform());
    if (!piece) return;
    // Counted only once the clone exists, so skipped pieces leave no gap in the numbers and
    // PieceCount matches what was laid.
    piece->SetName(fmt::format("Road {}", ++_pieces));
    piece->transform().SetLocalScale({_width, 1, length});
    Paint(*piece);
}

void RouteRoad::LayJoint(const engine::Vec3& at) {
    engine::GameObject* joint =
        engine::Instantiate(_jointTemplate.Get(), at, engine::math::Identity(), &transform());
    if (!joint) return;
    joint->SetName("Road joint");
    joint->transform().SetLocalScale({_width, 1, _width});
    Paint(*joint);
}

void RouteRoad::Paint(engine::GameObject& part) const {
    for (engine::MeshRenderer* surface : part.GetComponentsInChildren<engine::MeshRenderer>())
        surface->SetColor(_color);
}

} // namespace game
