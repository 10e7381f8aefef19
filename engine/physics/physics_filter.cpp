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

// Whether any layer of `a` collides with any layer of `b`.
bool LayersMeet(uint32_t a, uint32_t b) {
    uint32_t reach = 0;
    for (uint32_t bits = a; bits; bits &= bits - 1)
        reach |= PhysicsSettings::CollisionMask(std::countr_zero(bits));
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
    return PhysicsSettings::LayersCollide(PhysicsAccess::Of(*ca).layer,
                                          PhysicsAccess::Of(*cb).layer);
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

bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) {
    // Triggers are the objects without contact response; only dynamic bodies lack both the
    // static and the kinematic flag. Two solids that cannot move never pair (the common case).
    bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
    if (!trigger && a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    int bodyA = a->getUserIndex3(), bodyB = b->getUserIndex3();
    if (bodyA != NO_BODY && bodyA == bodyB) return false;
    // A trigger needs a body on one side (kinematic will do): static-static never meets.
    if (trigger && bodyA == NO_BODY && bodyB == NO_BODY) return false;
    return LayersMeet(static_cast<uint32_t>(a->getUserIndex2()),
                      static_cast<uint32_t>(b->getUserIndex2()));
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
