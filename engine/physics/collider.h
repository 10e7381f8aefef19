// Collider: the shape of an object for contacts and queries, solid or a trigger. A collider with a
// Rigidbody on its object or above it belongs to the nearest such body (solid colliders become
// parts of the body's shape; a trigger follows the body and reports contacts as part of it); with
// none it is static. Enabling, disabling and destroying it add it to and take it out of the
// physics scene; taking it out ends its contacts at once (exits on both sides).
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <memory>

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsMaterial;
class PhysicsWorld;
class Rigidbody;
struct PhysicsAccess;

// What the physics world keeps per registered collider.
struct ColliderState {
    ColliderState();
    ~ColliderState();
    PhysicsWorld* world = nullptr; // set while registered
    uint32_t id = 0;               // slot in the world, reused after unregistering
    uint32_t serial = 0;           // unique per registration
    std::unique_ptr<btCollisionShape> shape;
    Vec3 shapeScale{0};
    bool shapeDirty = true;
    // Its own Bullet object: static colliders and triggers. Solid parts of a body have none.
    std::unique_ptr<btCollisionObject> object;
    int layer = 0;             // the object's layer when last synchronised
    Rigidbody* body = nullptr; // the body it is part of or follows
    bool isPart = false;       // part of body's shape
    int partIndex = -1;        // child index in the body's compound shape
    Vec3 partPosition{0};      // placement relative to the body's object (parts)
    Quat partRotation{1, 0, 0, 0};
    uint64_t syncedVersion = ~0ull;
    bool dirty = false; // waits for the world's next flush
    uint32_t queryMark = 0;
};

class Collider : public Behaviour {
    MA_TYPE(Collider)
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    // While in the scene, switching ends the collider's contacts (exits now, enters later).
    void SetIsTrigger(bool trigger);
    // Centre in the object's local space.
    Vec3 Center() const { return _center; }
    void SetCenter(const Vec3& center);
    PhysicsMaterial* Material() const;
    void SetMaterial(PhysicsMaterial* material);
    // The body it belongs to, or nullptr for a static collider (or one out of the scene).
    Rigidbody* AttachedRigidbody() const;

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call it when a size changes; the shape is rebuilt before the next query or step.
    void ShapeChanged();
    // The shape at the object's world scale, in the collider's frame (centre, object rotation).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const = 0;

private:
    friend struct PhysicsAccess;
    Vec3 _center{0};
    bool _isTrigger = false;
    Ref<PhysicsMaterial> _material;
    ColliderState _physics;
};

} // namespace engine
