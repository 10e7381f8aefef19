/*
 * Carries an object with the pointer by casting the pointer's ray into the physics world. A press
 * starts the drag; Update then casts, takes a distance along the ray and eases the object towards
 * that point until the button is released. The cast results live in one container shared by the
 * drag components, and the end events fire while it still holds the last cast, so their listeners
 * can ask GetCollidersContainer what lay under the pointer.
 */
#include "game/merge/drag_object.h"

#include "engine/core/game_object.h"
#include "engine/core/static_reset.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"

#include <array>
#include <memory>

namespace game {
namespace {

// One container for every drag component: each cast overwrites it, so only one object is
// carried at a time. Beside the raw hits (valid until the end of the frame of the cast) it
// keeps weak references, because a drop reads the cast of the frame before.
struct SharedContainer {
    std::array<engine::RaycastHit, DragObject::HIT_CAPACITY> hits{};
    std::array<engine::Ref<engine::Collider>, DragObject::HIT_CAPACITY> colliders{};
};

// Returns the owning pointer itself, not the container, so that ResetForTests can empty it and
// EnsureShared can fill it again.
std::unique_ptr<SharedContainer>& Shared() {
    static std::unique_ptr<SharedContainer> container;
    return container;
}

SharedContainer& EnsureShared() {
    if (!Shared()) Shared() = std::make_unique<SharedContainer>();
    return *Shared();
}

} // namespace

MA_ENUM(DragObject::RaycastMethod, {"Box", DragObject::RaycastMethod::Box},
        {"Sphere", DragObject::RaycastMethod::Sphere},
        {"Single", DragObject::RaycastMethod::Single})
MA_REGISTER(DragObject::CallbackEvents, engine::reflect::NoBase)
MA_REGISTER(DragObject, engine::Behaviour)

void DragObject::CallbackEvents::Reflect(engine::reflect::TypeBuilder<CallbackEvents>& t) {
    t.Field("StartDrag", &CallbackEvents::StartDrag).Field("EndDrag", &CallbackEvents::EndDrag);
}

void DragObject::Reflect(engine::reflect::TypeBuilder<DragObject>& t) {
    t.Field("_groundMask", &DragObject::_groundMask)
        .Field("_objectOffset", &DragObject::_objectOffset)
        .Field("_events", &DragObject::_events)
        .Field("_raycastMethod", &DragObject::_raycastMethod)
        .Field("_smoothTime", &DragObject::_smoothTime)
        .Field("_maxSpeed", &DragObject::_maxSpeed)
        .Field("_minYPos", &DragObject::_minYPos)
        .Field("_yOffsetForRay", &DragObject::_yOffsetForRay)
        .Field("_boxCastSize", &DragObject::_boxCastSize)
        .Field("_castRadius", &DragObject::_castRadius)
        .Field("_isActive", &DragObject::_isActive)
        .Method("StartDrag", &DragObject::StartDrag)
        .Method("EndDrag", &DragObject::EndDrag);
}

// The span covers all HIT_CAPACITY entries, not just those the last cast filled, and it dangles
// once ResetForTests has run.
std::span<const engine::RaycastHit> DragObject::SharedHits() { return EnsureShared().hits; }

void DragObject::ResetForTests() { Shared().reset(); }
MA_STATIC_RESET(DragObject::ResetForTests)

void DragObject::Awake() { EnsureShared(); }

// The active flag gates only the press: a direct call to StartDrag ignores it, and clearing it
// during a drag does not end that drag.
void DragObject::OnPointerDown() {
    if (_isActive) StartDrag();
}

void DragObject::StartDrag() {
    _isDrag = true;
    _events.StartDrag.Invoke();
}

// The drag flag drops before the listeners run, so one that starts a new drag is not overruled.
// The authored event comes first, then OnDragEnded.
void DragObject::EndDrag() {
    _isDrag = false;
    _events.EndDrag.Invoke();
    OnDragEnded.Raise();
}

void DragObject::Update() {
    if (!_isDrag) return;
    // The drop keeps the hits of the frame before: no cast in the frame of the release.
    if (engine::Input::GetMouseButtonUp(0)) {
        EndDrag();
        return;
    }
    engine::Camera* camera = engine::Camera::Main(gameObject().GetWorld());
    // Without a camera the object stays where it is, but the drag goes on and tries again next
    // frame.
    if (!camera) return;
    Follow(camera->ScreenPointToRay(engine::Input::MousePosition()));
}

void DragObject::Follow(const engine::Ray& ray) {
    _lastHitsCount = Raycast(ray);
    const auto& hits = EnsureShared().hits;
    // In the order the cast reported them; the last hit that is not this object wins.
    for (int i = 0; i < _lastHitsCount; ++i)
        if (hits[i].transform != &transform()) _lastRaycastPoint = hits[i].distance;
    // With no hit other than itself, the object keeps the distance of an earlier frame. For a hit
    // at 12 and a ray offset of 1, the point lies 11 along the ray, nearer to the camera.
    const engine::Vec3 p = ray.GetPoint(_lastRaycastPoint - _yOffsetForRay);
    // The lower bound applies after the offset: a height of 0.2 plus an offset of 0.5 with a
    // minimum of 1 gives 1.
    const engine::Vec3 target(p.x + _objectOffset.x, std::max(_minYPos, p.y + _objectOffset.y),
                              p.z + _objectOffset.z);
    engine::Transform& t = transform();
    // SmoothDamp updates _dragVelocity and needs it back next frame for the motion to stay smooth.
    t.SetPosition(engine::math::SmoothDamp(t.Position(), target, _dragVelocity, _smoothTime,
                                           engine::Time::DeltaTime(), _maxSpeed));
}

int DragObject::Raycast(const engine::Ray& ray) {
    SharedContainer& shared = EnsureShared();
    auto& physics = gameObject().GetWorld().GetService<engine::PhysicsWorld>();
    // The span carries the array's size, which tells the casts how many hits there is room for.
    const std::span<engine::RaycastHit> hits(shared.hits);
    int count = 0;
    switch (_raycastMethod) {
    case RaycastMethod::Box:
        // The cast gets half of the authored size, so a size of 2 is passed as 1.
        count = physics.BoxCastAll(ray.origin, _boxCastSize * 0.5f, ray.direction, hits,
                                   _maxDistance, _groundMask);
        break;
    case RaycastMethod::Sphere:
        count = physics.SphereCastAll(ray.origin, _castRadius, ray.direction, hits, _maxDistance,
                                      _groundMask);
        break;
    case RaycastMethod::Single:
        count = physics.RaycastAll(ray.origin, ray.direction, hits, _maxDistance, _groundMask);
        break;
    }
    // Every slot is rewritten, not just the filled ones. After a cast with 5 hits, one with 2
    // clears slots 2 to 4, so no collider of the longer cast lingers.
    for (int i = 0; i < HIT_CAPACITY; ++i)
        shared.colliders[i].Reset(i < count ? shared.hits[i].collider : nullptr);
    return count;
}

// Pairs this component's hit count with the shared slots, so it must be read before another drag
// component casts. Colliders destroyed since the cast are skipped, and the result can be shorter
// than the count.
std::vector<engine::Collider*> DragObject::GetCollidersContainer() const {
    std::vector<engine::Collider*> out;
    if (!Shared()) return out;
    out.reserve(static_cast<size_t>(_lastHitsCount));
    for (int i = 0; i < _lastHitsCount && i < HIT_CAPACITY; ++i)
        if (engine::Collider* c = Shared()->colliders[i].Get()) out.push_back(c);
    return out;
}

} // namespace game
