/*
 * Moves an object with one coroutine per route. Start launches the first route; a finished
 * coroutine advances the index and raises a flag, and a later Update sees the flag and launches
 * the next route. An unusable route leaves the flag down, so the follower halts there.
 */
#include "game/merge/bezier_fallow.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/merge/movement_types.h"

namespace game {

MA_REGISTER(BezierFallow, engine::Behaviour)

void BezierFallow::Reflect(engine::reflect::TypeBuilder<BezierFallow>& t) {
    t.Field("_routes", &BezierFallow::_routes)
        .Field("_speedModifier", &BezierFallow::_speedModifier)
        .Field("_routeToGo", &BezierFallow::_routeToGo);
}

void BezierFallow::Start() {
    _routeToGo = 0;
    BeginRoute(0);
}

void BezierFallow::Update() {
    if (_routeStart) BeginRoute(_routeToGo);
}

void BezierFallow::BeginRoute(int route) {
    _routeStart = false;
    // An empty route list stops here, so GoByRoute is not started with a size of zero to divide
    // by.
    if (route < 0 || route >= static_cast<int>(_routes.size())) return;
    engine::Transform* r = _routes[route].Get();
    if (!r || r->ChildCount() < 4) {
        // A route without its four control points stops the follower rather than guessing.
        engine::Log::Error("BezierFallow on '{}': route {} needs four control points as children",
                           gameObject().Name(), route);
        return;
    }
    StartTask(GoByRoute(route));
}

engine::Task BezierFallow::GoByRoute(int route) {
    engine::Transform& r = *_routes[route].Get();
    const engine::Vec3 p0 = r.GetChild(0)->Position();
    const engine::Vec3 p1 = r.GetChild(1)->Position();
    const engine::Vec3 p2 = r.GetChild(2)->Position();
    const engine::Vec3 p3 = r.GetChild(3)->Position();
    float t = 0;
    do {
        // At 0.5 a route takes about 2 seconds. The step that reaches or passes 1 is still applied
        // before the loop ends.
        t += engine::Time::DeltaTime() * _speedModifier;
        transform().SetPosition(CubicBezier(p0, p1, p2, p3, t));
        co_await engine::NextFrame{};
    } while (t < 1);
    // With two routes the index runs 0, 1, 0, 1.
    _routeToGo = (_routeToGo + 1) % static_cast<int>(_routes.size());
    _routeStart = true;
}

} // namespace game
