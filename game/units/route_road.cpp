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
        .Field("_width", &RouteRoad::_width)
        .Field("_color", &RouteRoad::_color);
}

void RouteRoad::Awake() {
    if (!_pieceTemplate.Get()) {
        engine::Log::Error("RouteRoad on '{}': no road piece template (_pieceTemplate)",
                           gameObject().Name());
        return;
    }
    const std::vector<engine::Transform*> points = WaypointRoute::PointsOf(transform());
    for (size_t i = 1; i < points.size(); ++i)
        LayPiece(points[i - 1]->Position(), points[i]->Position());
}

void RouteRoad::LayPiece(const engine::Vec3& from, const engine::Vec3& to) {
    const engine::Vec3 along(to.x - from.x, 0, to.z - from.z);
    const float length = glm::length(along);
    if (length <= 1e-4f) return; // two points on one spot: nothing to pave
    engine::GameObject* piece = engine::Instantiate(
        _pieceTemplate.Get(), (from + to) * 0.5f, engine::math::LookRotation(along), &transform());
    if (!piece) return;
    piece->SetName(fmt::format("Road {}", ++_pieces));
    piece->transform().SetLocalScale({_width, 1, length + _width});
    for (engine::MeshRenderer* surface : piece->GetComponentsInChildren<engine::MeshRenderer>())
        surface->SetColor(_color);
}

} // namespace game
