// The press of the primary pointer over a collider: the nearest solid (not trigger) hit of the
// main camera's ray through the pointer calls OnPointerDown on the behaviours of the collider's
// object, then on those of its rigid body's object when that is another one.
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/view_ray.h"
#include "engine/input/input_service.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <optional>
#include <vector>

namespace engine {
namespace {

void CollectBehaviours(GameObject& object, std::vector<Ref<Behaviour>>& out) {
    for (auto& c : object.Components())
        if (Behaviour* b = c->AsBehaviour()) out.emplace_back(b);
}

} // namespace

void InputService::PressColliderUnderPointer() {
    if (!Pointer().down || _pressConsumed) return;
    auto* physics = _world.FindService<PhysicsWorld>();
    if (!physics) return;
    std::optional<ViewRay> view = MainViewRay(_world, _pointerPosition);
    if (!view) return;

    RaycastHit hit;
    // Trigger volumes (a hand's reach, a detector) are no surface a finger touches: a press goes
    // through them to what lies behind, such as the board seen through the hero's reach.
    if (!physics->Raycast(view->ray.origin, view->ray.direction, hit, view->length,
                          PhysicsWorld::DEFAULT_RAYCAST_LAYERS, QueryTriggerInteraction::Ignore) ||
        !hit.collider)
        return;

    std::vector<Ref<Behaviour>> receivers;
    GameObject& own = hit.collider->gameObject();
    CollectBehaviours(own, receivers);
    if (hit.rigidbody && &hit.rigidbody->gameObject() != &own)
        CollectBehaviours(hit.rigidbody->gameObject(), receivers);
    // Earlier receivers may deactivate or destroy later ones.
    for (auto& ref : receivers)
        if (Behaviour* b = ref.Get(); b && b->IsActiveAndEnabled())
            GuardedCall("OnPointerDown", b->GetGameObject(), [b] { b->OnPointerDown(); });
}

} // namespace engine
