// Which objects of the scene may touch, and the per-collider surface and layer rules that Bullet
// asks about through its global callbacks.
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_settings.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <bit>

namespace engine {
namespace {

const Collider* ColliderOfShape(const btCollisionShape* shape) {
    return shape ? static_cast<const Collider*>(shape->getUserPointer()) : nullptr;
}

struct Side {
    const Rigidbody* body = nullptr;
    bool trigger = false;
    bool moving = false; // a dynamic body
    uint32_t layers = 0; // layers of its colliders
};

Side SideOf(const btCollisionObject* object) {
    Side side;
    if (object->getUserIndex() == COLLIDER_OBJECT) {
        auto* c = static_cast<const Collider*>(object->getUserPointer());
        const ColliderState& s = PhysicsAccess::Of(*c);
        side.body = s.body;
        side.trigger = c->IsTrigger();
        side.layers = 1u << s.layer;
    } else if (object->getUserIndex() == BODY_OBJECT) {
        auto* b = static_cast<const Rigidbody*>(object->getUserPointer());
        side.body = b;
        for (const Collider* part : PhysicsAccess::Of(*b).parts)
            side.layers |= 1u << PhysicsAccess::Of(*part).layer;
    }
    if (side.body) side.moving = !PhysicsAccess::Of(*side.body).body->isStaticOrKinematicObject();
    return side;
}

// Whether any layer of `a` collides with any layer of `b`.
bool LayersMeet(uint32_t a, uint32_t b) {
    uint32_t reach = 0;
    for (uint32_t bits = a; bits; bits &= bits - 1) reach |= PhysicsSettings::CollisionMask(std::countr_zero(bits));
    return (reach & b) != 0;
}

void Surface(const btCollisionObjectWrapper* wrap, float& friction, float& bounciness) {
    const Collider* c = ColliderOfShape(wrap->getCollisionShape());
    const PhysicsMaterial* m = c ? c->Material() : nullptr;
    friction = m ? m->Friction() : PhysicsMaterial::DEFAULT_FRICTION;
    bounciness = m ? m->Bounciness() : 0.f;
}

bool CombineSurfaces(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                     const btCollisionObjectWrapper* b, int, int) {
    float fa, ba, fb, bb;
    Surface(a, fa, ba);
    Surface(b, fb, bb);
    cp.m_combinedFriction = 0.5f * (fa + fb);
    cp.m_combinedRestitution = 0.5f * (ba + bb);
    return true;
}

// Parts of one compound body may sit on different layers.
bool CompoundPartsMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const Collider* ca = ColliderOfShape(a);
    const Collider* cb = ColliderOfShape(b);
    if (!ca || !cb) return true;
    return PhysicsSettings::LayersCollide(PhysicsAccess::Of(*ca).layer, PhysicsAccess::Of(*cb).layer);
}

} // namespace

Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape && shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        shape = compound->getChildShape(childIndex);
    }
    return const_cast<Collider*>(ColliderOfShape(shape));
}

Rigidbody* BodyOf(const btCollisionObject* object) {
    if (object->getUserIndex() == BODY_OBJECT) return static_cast<Rigidbody*>(object->getUserPointer());
    if (object->getUserIndex() == COLLIDER_OBJECT)
        return PhysicsAccess::Of(*static_cast<Collider*>(object->getUserPointer())).body;
    return nullptr;
}

bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) {
    Side x = SideOf(a), y = SideOf(b);
    if (!x.layers || !y.layers) return false;
    if (x.body && x.body == y.body) return false;
    if (x.trigger || y.trigger) {
        // A trigger needs a body on one side (kinematic will do): static-static never meets.
        if (!x.body && !y.body) return false;
    } else if (!x.moving && !y.moving) {
        return false; // nothing would move or be reported
    }
    return LayersMeet(x.layers, y.layers);
}

bool PairDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    return PairAllowed(a, b) && btCollisionDispatcher::needsCollision(a, b);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    return PairAllowed(static_cast<const btCollisionObject*>(a->m_clientObject),
                       static_cast<const btCollisionObject*>(b->m_clientObject));
}

void InstallBulletCallbacks() {
    gContactAddedCallback = &CombineSurfaces;
    gCompoundChildShapePairCallback = &CompoundPartsMeet;
}

} // namespace engine
