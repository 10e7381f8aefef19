/*
 * Finds the colliders a view cone can see. A physics overlap collects candidates into one shared
 * buffer; each is then tested by angle and, when obstacles are set, by a ray, and the survivors
 * fill a list that the next search clears.
 */
#include "game/weapons/field_of_view.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

namespace game {

MA_REGISTER(FieldOfView, engine::Behaviour)

void FieldOfView::Reflect(engine::reflect::TypeBuilder<FieldOfView>& t) {
    t.Field("_viewRadius", &FieldOfView::_viewRadius)
        .Field("_viewAngle", &FieldOfView::_viewAngle)
        .Field("_targetMask", &FieldOfView::_targetMask)
        .Field("_obstacleMask", &FieldOfView::_obstacleMask);
}

namespace {

// One overlap buffer for every view cone: searches run one at a time on the main thread.
std::array<engine::Collider*, FieldOfView::HIT_BUFFER_SIZE>& SharedHits() {
    static std::array<engine::Collider*, FieldOfView::HIT_BUFFER_SIZE> hits{};
    return hits;
}

// Rounding can push the cosine just past 1, where acos gives NaN; NaN would fail the caller's >=
// test and let the target through, hence the clamp. A zero vector gives 0, so a target at the
// origin counts as straight ahead.
float AngleDegrees(const engine::Vec3& a, const engine::Vec3& b) {
    const float root = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (root < 1e-15f) return 0;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / root, -1.f, 1.f)));
}

} // namespace

// The result never holds more than the overlap buffer: sized once, searches do not allocate.
void FieldOfView::Awake() { _visibleTargets.reserve(HIT_BUFFER_SIZE); }

void FieldOfView::FindVisibleTargets() {
    _visibleTargets.clear();
    auto& physics = engine::PhysicsWorld::Current();
    const engine::Vec3 origin = transform().Position();
    const engine::Vec3 forward = transform().Forward();
    auto& hits = SharedHits();
    const int count = physics.OverlapSphere(origin, _viewRadius, hits, _targetMask);
    for (int i = 0; i < count; ++i) {
        engine::Collider* collider = hits[size_t(i)];
        const engine::Vec3 offset = collider->transform().Position() - origin;
        const float distance = glm::length(offset);
        const engine::Vec3 direction = distance > 1e-5f ? offset / distance : engine::Vec3(0);
        // The view angle is the cone's full width: 90 keeps targets less than 45 degrees off the
        // forward axis.
        if (AngleDegrees(forward, direction) >= _viewAngle / 2) continue;
        engine::RaycastHit blocker;
        // The ray is only as long as the distance to the target's position, so an obstacle further
        // away does not hide it.
        if (_obstacleMask != 0 &&
            physics.Raycast(origin, direction, blocker, distance, _obstacleMask)) {
            engine::Log::Debug("{}: {} is hidden behind {}", gameObject().Name(),
                               collider->gameObject().Name(),
                               blocker.collider ? blocker.collider->gameObject().Name() : "?");
            continue;
        }
        _visibleTargets.push_back(collider);
    }
}

} // namespace game
