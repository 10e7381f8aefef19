// DragObject: lets the player pick its object up with the pointer, carry it over the scene and
// drop it. While carried it casts from the camera through the pointer every frame; the hits
// tell it where to float and, at the drop, tell its listeners what lies under the pointer.
// The component decides nothing about what a drop means.
#pragma once
#include "engine/core/component.h"
#include "engine/core/ray.h"
#include "engine/core/signal.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"
#include "engine/reflect/reflect.h"

#include <span>
#include <vector>

namespace engine {
class Collider;
}

namespace game {

class DragObject : public engine::Behaviour {
public:
    MA_TYPE(DragObject)

    enum class RaycastMethod : int32_t { Box = 0, Sphere = 1, Single = 2 };

    struct CallbackEvents {
        MA_TYPE(CallbackEvents)
        engine::EventList StartDrag;
        engine::EventList EndDrag;
    };

    static constexpr float _maxDistance = 900;
    static constexpr int HIT_CAPACITY = 32;

    // Whether the object may be picked up; switching it off does not end a carry.
    bool Active() const { return _isActive; }
    void SetActive(bool active) { _isActive = active; }
    bool IsDragging() const { return _isDrag; }

    // Raised at every drop, after the EndDrag callbacks.
    engine::Signal<> OnDragEnded;

    void StartDrag();
    void EndDrag();
    // Casts along the ray into the shared hit container; the number of hits.
    int Raycast(const engine::Ray& ray);
    // The colliders of the last cast's hits, in hit order (those destroyed since are left out).
    std::vector<engine::Collider*> GetCollidersContainer() const;

    // The hit container shared by every drag component (made by the first one created).
    static std::span<const engine::RaycastHit> SharedHits();
    // Forgets the shared container (tests).
    static void ResetForTests();

protected:
    void Awake() override;
    void Update() override;
    void OnPointerDown() override;

private:
    void Follow(const engine::Ray& ray);

    engine::LayerMask _groundMask = engine::LayerMask(~0);
    engine::Vec3 _objectOffset{0};
    CallbackEvents _events;
    RaycastMethod _raycastMethod = RaycastMethod::Box;
    float _smoothTime = 0.2f;
    float _maxSpeed = 10;
    float _minYPos = 1;
    float _yOffsetForRay = 1;
    engine::Vec3 _boxCastSize{0.1f};
    float _castRadius = 0.1f;
    bool _isDrag = false;
    bool _isActive = false;
    float _lastRaycastPoint = 0;
    int _lastHitsCount = 0;
    engine::Vec3 _dragVelocity{0};
};

} // namespace game
