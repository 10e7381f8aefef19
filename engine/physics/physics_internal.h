// Internal to engine/physics: the Bullet scene behind PhysicsWorld, access to the components'
// physics state, and conversions between engine and Bullet types.
#pragma once
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

struct PhysicsAccess {
    static ColliderState& Of(Collider& c) { return c._physics; }
    static const ColliderState& Of(const Collider& c) { return c._physics; }
    static RigidbodyState& Of(Rigidbody& b) { return b._physics; }
    static const RigidbodyState& Of(const Rigidbody& b) { return b._physics; }
    static CharacterJointState& Of(CharacterJoint& j) { return j._physics; }
    static Vec3 Center(const Collider& c) { return c._center; }
    static std::unique_ptr<btCollisionShape> CreateShape(const Collider& c, const Vec3& scale) {
        return c.CreateShape(scale);
    }
    static void Rebuild(CharacterJoint& j) { j.Rebuild(); }
};

// On every object of the scene: getUserIndex() is its kind and getUserPointer() the component;
// getUserIndex2() holds the bits of its colliders' layers and getUserIndex3() the tag of its
// body (NO_BODY for static colliders), which is what the pair filter reads.
enum ObjectKind : int { COLLIDER_OBJECT = 1, BODY_OBJECT = 2 };
constexpr int NO_BODY = 0;

// The collider behind a contact or hit: the object's own collider, or a part of a body
// (childIndex is the compound child, -1 otherwise).
Collider* ColliderOf(const btCollisionObject* object, int childIndex);
// Whether two objects of the scene may touch: layers, one side moving (or a trigger on a body),
// not two parts of one body.
bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b);

// Lets pairs with a trigger reach the narrow phase and applies PairAllowed to every pair.
class PairDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// The nearest body in the scene on the collider's object or above it.
Rigidbody* FindBody(const Collider& c);
// The world scale of a transform's axes (absolute values).
Vec3 WorldScale(const Transform& t);
bool ScaleMatches(const Vec3& a, const Vec3& b);
// The collider's frame in the world: its centre and its object's rotation.
btTransform ColliderTransform(const Collider& c);
// The layer as a valid index (bad values count as layer 0).
int LayerOf(const Collider& c);

// The shape of a body without colliders: it meets nothing (the filter sees no layers) and keeps
// Bullet's bounds sane.
btCollisionShape& EmptyBodyShape();

// A margin that leaves small boxes their exact size.
void FitBoxMargin(btBoxShape& box, const Vec3& halfExtents);

// Installs the per-collider material and compound-part layer callbacks (global in Bullet).
void InstallBulletCallbacks();

enum class ContactEvent : uint8_t { Enter, Stay, Exit };

// One touching pair of colliders (a has the lower id).
struct ContactRecord {
    uint64_t key = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    uint32_t serialA = 0, serialB = 0;
    bool trigger = false;
    uint32_t firstPoint = 0, pointCount = 0; // in Impl::points (this step only)
    Vec3 impulse{0};                         // on a
    Vec3 relativeVelocity{0};                // of b relative to a
};

// A contact point of this step before grouping by pair.
struct RawContact {
    uint64_t key;
    uint32_t order;     // position in Bullet's report, to keep sorting deterministic
    ContactPoint point; // normal towards point.thisCollider (the lower id)
    float impulse;
};

struct PendingContact {
    ContactEvent type;
    ContactRecord record;
};

struct PhysicsWorld::Impl {
    Impl(PhysicsWorld& owner, World& world);
    ~Impl();

    PhysicsWorld& owner;
    World& world;
    btDefaultCollisionConfiguration config;
    PairDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    PairFilter pairFilter;
    World::HookId hook = 0;

    std::vector<Collider*> slots; // registered colliders by id (nullptr: free)
    std::vector<uint32_t> freeIds;
    uint32_t nextSerial = 0;
    std::vector<Rigidbody*> bodies;
    std::vector<CharacterJoint*> joints;
    std::vector<Collider*> dirtyColliders;
    std::vector<Rigidbody*> dirtyBodies;
    std::vector<CharacterJoint*> dirtyJoints;
    bool dirty = false;
    float dampingStep = 0; // step length the bodies' damping was converted for
    int nextBodyTag = NO_BODY;
    uint32_t queryMark = 0;

    // Contacts: the pairs touching after the last step, and per-step buffers kept for reuse.
    std::vector<ContactRecord> pairs;
    std::vector<ContactRecord> touching;
    std::vector<RawContact> rawContacts;
    std::vector<ContactPoint> points;
    std::vector<PendingContact> events;       // used as a stack (removals dispatch inside steps)
    std::vector<ContactPoint> receiverPoints; // the same, oriented for the receiving side
    std::vector<Ref<Behaviour>> receivers;    // the same
    std::vector<std::pair<int, Rigidbody*>> writeOrder;
    std::vector<Collider*> colliderScratch; // a body's colliders, while it is added

    // ---- registration and building (physics_world.cpp)
    void Add(Collider& c);
    // `report`: send the exits of its contacts (not while the collider is being destroyed).
    void Remove(Collider& c, bool report = true);
    void KeepRoomFor(size_t colliders);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    void Add(CharacterJoint& j);
    void Remove(CharacterJoint& j);
    void MarkDirty(Collider& c);
    void MarkDirty(Rigidbody& b);
    void MarkDirty(CharacterJoint& j);
    // Applies pending additions and changes; cheap when there are none.
    void Flush() {
        if (dirty) FlushNow();
    }
    void FlushNow();
    // The collider is still the registered one of that id and registration.
    bool IsLive(const Collider* c, uint32_t id, uint32_t serial) const;

    // ---- bodies (physics_body.cpp)
    void BuildCollider(Collider& c);
    void DetachCollider(Collider& c);
    void BuildBody(Rigidbody& b);
    void ApplyMotionSettings(Rigidbody& b); // mass, kinematic, gravity, constraints, damping
    void TakeOutOfScene(Rigidbody& b);
    // Adds the body to Bullet's world when it needs to be there (NeedsScene), placed where its
    // object is; otherwise its joints' constraints leave the world with it.
    void PutInScene(Rigidbody& b);
    // A body is in Bullet's world while it has a collider, is dynamic, or holds a dynamic body
    // by a joint; a kinematic body with none of these meets and moves nothing (a ragdoll bone
    // while its unit lives) and costs nothing in the step.
    bool NeedsScene(const Rigidbody& b) const;
    // Puts the body in or takes it out after a change of what it needs.
    void Reconsider(Rigidbody& b);
    // Reconsiders the bodies joined to `b` (its kinematic switch changes what they need).
    void ReconsiderPartners(Rigidbody& b);
    void DetachJoints(Rigidbody& b);
    // `bounds`: refresh its broad-phase box now (queries before the next step need it).
    void PlaceBody(Rigidbody& b, const Vec3& position, const Quat& rotation, bool teleport,
                   bool bounds = true);
    btTransform BodyTransformFor(const Rigidbody& b, const Vec3& position,
                                 const Quat& rotation) const;
    void ObjectPlacement(const Rigidbody& b, Vec3& position, Quat& rotation) const;

    // ---- queries (physics_queries.cpp)
    int CastAll(const btConvexShape& shape, const Vec3& origin, const Vec3& direction, float reach,
                std::span<RaycastHit> hits, float maxDistance, LayerMask mask,
                QueryTriggerInteraction triggers);
    int Overlap(const btConvexShape& shape, const Vec3& center, std::span<Collider*> results,
                LayerMask mask, QueryTriggerInteraction triggers);

    // ---- step (physics_step.cpp)
    // Transform changes into the scene; `bounds`: also refresh the broad-phase boxes of moving
    // objects, which the step itself does.
    void SyncColliders(bool bounds);
    void SyncBodies(bool bounds);
    void Step(float dt);
    void WriteBack();

    // ---- contacts (physics_contacts.cpp)
    void CollectContacts();
    // Delivers events[first, end) then drops them; `removing` is the collider leaving the scene.
    void DispatchContacts(size_t first, const Collider* removing);
    void Deliver(const PendingContact& e, bool toA, const Collider* removing);
    void AddReceivers(GameObject& o);
    // Ends every contact of a collider leaving the scene, with exits to both sides.
    void EndContacts(Collider& c);
};

} // namespace engine
