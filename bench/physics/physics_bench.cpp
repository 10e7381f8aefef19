// One fixed step of a fight-sized scene through the engine's physics, against the same Bullet
// scene driven directly; and the heap allocations per step once warm (which must be 0).
//
// The scene: 31 units, each a kinematic capsule moved by setting its body's position every step,
// two sphere triggers on its hands, and 11 kinematic ragdoll bones joined by character joints;
// every step each hand sweeps a sphere up without length limit (62 sweeps).
#include "bench/common/allocation_counter.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

// ---------------------------------------------------------------- allocation counting

namespace {
// Bullet's own allocations go through the benchmark's counter, so they show in allocs_per_step
// too. BulletFree hands the pointer to std::free, so what is returned here must be memory that
// free accepts.
void* BulletAlloc(size_t size) { return bench::CountedMalloc(size); }
void BulletFree(void* p) { std::free(p); }
} // namespace

using namespace engine;

namespace {

// ---------------------------------------------------------------- the scene, shared by both

constexpr int UNITS = 31;
// Shared by the engine's clock and fixed step and by Bullet's stepSimulation, so that one step
// covers the same time in both scenes. At SPEED a unit moves 2 * 0.02 = 0.04 a step, and at
// TURN_RATE it turns 3 degrees.
constexpr float STEP = 0.02f;
constexpr float SPEED = 2;       // units per second
constexpr float TURN_RATE = 150; // degrees per second
// Used for the trigger spheres and for the sweeps, in both scenes.
constexpr float HAND_RADIUS = 1.5f;

enum class ShapeKind { Box, Sphere, CapsuleX, CapsuleY };
// One bone of the ragdoll. The meaning of size depends on shape: a capsule's height includes its
// round ends, and a sphere uses x alone.
struct BoneLayout {
    int parent; // -1: the unit's root
    Vec3 local; // position in the parent's space
    ShapeKind shape;
    Vec3 size; // box size, or (radius, height, -)
};

// A parent must stand before its children: both scenes build the bones in this order and look the
// parent up by its index among those already built.
const std::array<BoneLayout, 11> BONES{{
    {-1, {0, 1.0f, 0}, ShapeKind::Box, {0.3f, 0.2f, 0.2f}},         // pelvis
    {0, {0, 0.3f, 0}, ShapeKind::Box, {0.3f, 0.3f, 0.2f}},          // middle spine
    {1, {0, 0.4f, 0}, ShapeKind::Sphere, {0.12f, 0, 0}},            // head
    {0, {-0.1f, -0.1f, 0}, ShapeKind::CapsuleY, {0.07f, 0.45f, 0}}, // left hips
    {3, {0, -0.45f, 0}, ShapeKind::CapsuleY, {0.06f, 0.45f, 0}},    // left knee
    {0, {0.1f, -0.1f, 0}, ShapeKind::CapsuleY, {0.07f, 0.45f, 0}},  // right hips
    {5, {0, -0.45f, 0}, ShapeKind::CapsuleY, {0.06f, 0.45f, 0}},    // right knee
    {1, {-0.2f, 0.25f, 0}, ShapeKind::CapsuleX, {0.05f, 0.3f, 0}},  // left arm
    {7, {-0.3f, 0, 0}, ShapeKind::CapsuleX, {0.05f, 0.3f, 0}},      // left elbow
    {1, {0.2f, 0.25f, 0}, ShapeKind::CapsuleX, {0.05f, 0.3f, 0}},   // right arm
    {9, {0.3f, 0, 0}, ShapeKind::CapsuleX, {0.05f, 0.3f, 0}},       // right elbow
}};
// Offsets from the unit's root; the index is also the hand's place in RawScene::Unit::hands.
const std::array<Vec3, 2> HANDS{{{-0.4f, 1.2f, 0.4f}, {0.4f, 1.2f, 0.4f}}};

// A grid of six to a row, 2.5 apart. The integer division picks the row: unit 8 stands at (5, 0,
// 2.5), the last one, 30, at (0, 0, 12.5).
Vec3 UnitStart(int i) { return Vec3((i % 6) * 2.5f, 0, (i / 6) * 2.5f); }

// Walks between two points a few metres apart, turning towards the way it goes.
struct Walk {
    // The two ends of the walk. The current place is not kept here: the caller passes it in, so
    // the same walk serves a Rigidbody and a raw Bullet unit.
    Vec3 a, b;
    bool towardsB = true;
    // The next placement from the current one; false while turning round at an end.
    bool Next(Vec3& position, Quat& rotation) {
        Vec3 d = (towardsB ? b : a) - position;
        float distance = glm::length(d);
        // The margin of 0.2 is wider than a step of 0.04, so a unit can't jump over the end and
        // miss it. It also keeps the division by distance below away from zero.
        if (distance < 0.2f) {
            towardsB = !towardsB;
            return false;
        }
        // The move follows the straight line to the end at once, while the rotation lags behind:
        // after a turn at an end the unit goes backwards at first and needs about 60 steps for the
        // 180 degrees.
        position += d / distance * SPEED * STEP;
        // The height is left out of the direction so that a unit turns about the vertical axis and
        // stays upright.
        rotation =
            math::RotateTowards(rotation, math::LookRotation(Vec3(d.x, 0, d.z)), TURN_RATE * STEP);
        return true;
    }
};

// Neighbours walk in opposite directions, so hands keep meeting other units.
Walk UnitWalk(int i) {
    // The ends lie 1.5 to either side of the start, so a walk is 3 long and neighbours in a row,
    // 2.5 apart, overlap: unit 0 covers x from -1.5 to 1.5, unit 1 from 1 to 4. Units start in the
    // middle, even ones towards b.
    return Walk{UnitStart(i) - Vec3(1.5f, 0, 0), UnitStart(i) + Vec3(1.5f, 0, 0), i % 2 == 0};
}

// Both scenes take their layer numbers from the engine's table, which lets RawPairAllowed ask the
// engine's own collision matrix about raw Bullet objects.
int LayerOf(const char* name) { return LayerMask::NameToLayer(name); }

// ---------------------------------------------------------------- through the engine

std::array<RaycastHit, 512> g_hits; // the game's shared hit buffer

// Moves a unit by its body. Both body and walk must be set before the first FixedUpdate, as
// EngineScene does right after adding the component.
struct Mover final : Behaviour {
    Rigidbody* body = nullptr;
    Walk walk;
    void FixedUpdate() override {
        Vec3 position = body->Position();
        Quat rotation = body->Rotation();
        // On the step that turns round, Next has changed neither value, so the body is left
        // untouched. RawScene::Step skips its writes in the same case.
        if (!walk.Next(position, rotation)) return;
        body->SetPosition(position);
        body->SetRotation(rotation);
    }
};

// Counts what a hand meets, by sweeps and by trigger events. The sums run from the first step,
// warm-up included, so the benchmark divides them by the warm steps plus the timed ones.
struct Hand final : Behaviour {
    PhysicsWorld* physics = nullptr;
    // With false the hand is a trigger alone, which gives the cost of the step without queries.
    bool sweeps = true;
    long found = 0, entered = 0;
    // Every hand writes into the same g_hits; just the number of hits is kept, so the next sweep
    // may overwrite them.
    void FixedUpdate() override {
        if (sweeps)
            found +=
                physics->SphereCastAll(transform().Position(), HAND_RADIUS, Vec3(0, 1, 0), g_hits);
    }
    void OnTriggerEnter(Collider&) override { ++entered; }
};

// Reads size as BoneLayout describes it. The engine's capsule takes the full height, whereas
// RawScene has to subtract the round ends for Bullet.
void AddBoneShape(GameObject& o, const BoneLayout& layout) {
    switch (layout.shape) {
    case ShapeKind::Box: o.AddComponent<BoxCollider>()->SetSize(layout.size); break;
    case ShapeKind::Sphere: o.AddComponent<SphereCollider>()->SetRadius(layout.size.x); break;
    case ShapeKind::CapsuleX:
    case ShapeKind::CapsuleY: {
        auto* c = o.AddComponent<CapsuleCollider>();
        // The direction is an axis index: 0 lays the capsule along x for the arms, 1 stands it
        // along y for the legs.
        c->SetDirection(layout.shape == ShapeKind::CapsuleX ? 0 : 1);
        c->SetRadius(layout.size.x);
        c->SetHeight(layout.size.y);
        break;
    }
    }
}

// The scene built from the engine's objects and components. Sizes, places and layers must match
// RawScene, or the two timings no longer compare the same work.
struct EngineScene {
    World world{std::make_unique<VirtualClock>(STEP)};
    std::vector<Hand*> hands;

    explicit EngineScene(bool sweeps) {
        // The clock advances by STEP a frame, and with the fixed step set to the same length a
        // call of world.Frame() stands for one physics step.
        world.GetTime().fixedDeltaTime = STEP;
        PhysicsWorld& physics = world.GetService<PhysicsWorld>();
        GameObject* ground = world.CreateObject("Ground");
        ground->SetLayer(LayerOf("Ground"));
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, where the units stand.
        ground->transform().SetPosition(Vec3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->SetSize(Vec3(100, 1, 100));
        for (int i = 0; i < UNITS; ++i) {
            GameObject* unit = world.CreateObject("Unit");
            unit->SetLayer(LayerOf(i == 0 ? "Player" : "Enemy"));
            unit->transform().SetPosition(UnitStart(i));
            auto* body = unit->AddComponent<Rigidbody>();
            body->SetIsKinematic(true);
            auto* capsule = unit->AddComponent<CapsuleCollider>();
            // Centre 1 and height 1.8 span y from 0.1 to 1.9, which leaves the capsule just above
            // the ground.
            capsule->SetCenter(Vec3(0, 1, 0));
            capsule->SetRadius(0.4f);
            capsule->SetHeight(1.8f);
            auto* mover = unit->AddComponent<Mover>();
            mover->body = body;
            mover->walk = UnitWalk(i);
            for (const Vec3& at : HANDS) {
                // The hands are children of the unit and have no Rigidbody of their own, so they
                // follow the body that Mover moves.
                GameObject* h = world.CreateObject("Hand", &unit->transform());
                h->SetLayer(LayerOf("Detector"));
                h->transform().SetLocalPosition(at);
                auto* trigger = h->AddComponent<SphereCollider>();
                trigger->SetRadius(HAND_RADIUS);
                trigger->SetIsTrigger(true);
                auto* hand = h->AddComponent<Hand>();
                hand->physics = &physics;
                hand->sweeps = sweeps;
                hands.push_back(hand);
            }
            std::vector<Rigidbody*> bones;
            for (const BoneLayout& layout : BONES) {
                // A bone hangs under its parent bone, not under the unit, because layout.local is
                // given in the parent's space. The pelvis, with parent -1, hangs under the unit
                // itself.
                Transform* parent =
                    layout.parent < 0 ? &unit->transform() : &bones[layout.parent]->transform();
                GameObject* bone = world.CreateObject("Bone", parent);
                bone->SetLayer(LayerOf("Ragdoll"));
                bone->transform().SetLocalPosition(layout.local);
                auto* b = bone->AddComponent<Rigidbody>();
                b->SetIsKinematic(true);
                AddBoneShape(*bone, layout);
                // The pelvis has no parent bone and so no joint, which makes 10 joints for 11
                // bones.
                if (layout.parent >= 0)
                    bone->AddComponent<CharacterJoint>()->SetConnectedBody(bones[layout.parent]);
                bones.push_back(b);
            }
        }
    }
};

// ---------------------------------------------------------------- Bullet alone

// The rules the engine applies, written directly: layers, no self-contacts within a unit, and
// triggers meeting kinematic and static objects while two non-moving solids never pair.
bool RawPairAllowed(const btCollisionObject* a, const btCollisionObject* b) {
    // User index 2 is the group: the unit's number for its capsule and hands, a number of its own
    // for a bone, -1 for the ground. A negative group never counts as equal. Bones therefore pass
    // this test, and the layers decide about them.
    if (a->getUserIndex2() >= 0 && a->getUserIndex2() == b->getUserIndex2()) return false;
    bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
    // Static and kinematic objects both count as not moving. As this scene has no dynamic bodies,
    // two solids never pair here and the pairs that remain have at least one hand in them.
    bool aMoving = !a->isStaticOrKinematicObject(), bMoving = !b->isStaticOrKinematicObject();
    if (trigger) {
        if (a->getUserIndex3() == 0 && b->getUserIndex3() == 0) return false; // neither on a body
    } else if (!aMoving && !bMoving) {
        return false;
    }
    // User index 1 holds the engine's layer number.
    return PhysicsSettings::LayersCollide(a->getUserIndex(), b->getUserIndex());
}

// Asked by the broadphase before it stores a pair, so refused pairs cost nothing in the narrow
// phase. Bullet keeps the collision object in m_clientObject.
struct RawFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return RawPairAllowed(static_cast<btCollisionObject*>(a->m_clientObject),
                              static_cast<btCollisionObject*>(b->m_clientObject));
    }
};

// Applies the same rule in the narrow phase, then Bullet's own test, which also refuses two
// inactive objects and bodies whose joint turns their collision off.
struct RawDispatcher final : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return RawPairAllowed(a, b) && btCollisionDispatcher::needsCollision(a, b);
    }
};

struct RawHit {
    const btCollisionObject* object;
    // The share of the sweep's length at the hit, from 0 to 1; 0 for an object touched at the
    // start.
    float fraction;
};

// Collects the objects that overlap the probe at the start of a sweep. It writes into the caller's
// buffer and count, so RawSweep can go on in the same list.
struct RawTouching final : btCollisionWorld::ContactResultCallback {
    std::array<RawHit, 512>& hits;
    int& count;
    const btCollisionObject* probe;
    RawTouching(std::array<RawHit, 512>& h, int& c, const btCollisionObject* p)
        : hits(h), count(c), probe(p) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // A positive distance is a gap, not a touch. Once the buffer holds 512 hits, further ones
        // are dropped.
        if (cp.getDistance() > 0 || count >= int(hits.size())) return 0;
        // Bullet may pass the probe as either of the two objects, so the other one has to be
        // picked by comparison.
        const btCollisionObject* other =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        // One object can report several contact points but must be counted once.
        for (int i = 0; i < count; ++i)
            if (hits[i].object == other) return 0;
        hits[count++] = {other, 0};
        return 0;
    }
};

// Sweeps what the start did not touch (deep overlaps are Bullet's slowest case).
struct RawSweep final : btCollisionWorld::ConvexResultCallback {
    std::array<RawHit, 512>& hits;
    int& count;
    // The number of hits when the sweep begins. needsCollision searches just these, so the list it
    // skips doesn't grow with the sweep's own hits.
    int startCount;
    RawSweep(std::array<RawHit, 512>& h, int& c) : hits(h), count(c), startCount(c) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        for (int i = 0; i < startCount; ++i)
            if (hits[i].object == proxy->m_clientObject) return false;
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        if (count < int(hits.size())) hits[count++] = {r.m_hitCollisionObject, r.m_hitFraction};
        // m_closestHitFraction is never lowered, so a near hit doesn't cut the sweep short and
        // objects farther up are reported too.
        return m_closestHitFraction;
    }
};

// Quat is built with w first, so Quat(1, 0, 0, 0) is no rotation, while btQuaternion takes w last.
btTransform Bt(const Vec3& p, const Quat& q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

// The same scene on plain Bullet. The world doesn't own what is added to it: shapes, objects and
// joints are held in the vectors below. Shapes are declared before objects, so they are destroyed
// after the objects that use them.
struct RawScene {
    btDefaultCollisionConfiguration config;
    RawDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    RawFilter filter;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::array<RawHit, 512> hits;
    long found = 0, triggerPoints = 0;

    // The pointers don't own anything; the objects vector does. Its elements live on the heap, so
    // the pointers stay valid while the vector grows and when a Unit is copied.
    struct Unit {
        Vec3 position;
        Quat rotation{1, 0, 0, 0};
        Walk walk;
        btRigidBody* capsule;
        std::array<btCollisionObject*, 2> hands;
        std::array<btRigidBody*, 11> bones;
        std::array<btTransform, 11> boneLocal; // in the unit's frame
    };
    std::vector<Unit> units;

    // Creates a shape, keeps it alive for the scene's lifetime and returns a plain pointer that
    // many objects may share.
    template <class S, class... A>
    btCollisionShape* Shape(A... args) {
        shapes.push_back(std::make_unique<S>(args...));
        return shapes.back().get();
    }
    // Adds a body that is moved by hand: mass 0, and no motion state, so its place is whatever
    // setWorldTransform gives. The transform and the user indices are set before it is added,
    // because the broadphase then takes its bounds and may ask the filter about it.
    btRigidBody* Kinematic(btCollisionShape* shape, const btTransform& at, int layer, int group) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Keeps the body active for good. Bounds of sleeping objects are not updated here (see
        // setForceUpdateAllAabbs below), and a sleeping unit would leave its old bounds behind as
        // it walks.
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setWorldTransform(at);
        body->setUserIndex(layer);
        body->setUserIndex2(group);
        body->setUserIndex3(1);
        // The group and mask let everything through, which leaves the choice of pairs to RawFilter
        // and lets the sweeps see all layers.
        world.addRigidBody(body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        btRigidBody* raw = body.get();
        objects.push_back(std::move(body));
        return raw;
    }

    RawScene() {
        // Set before anything is added, so that no pair gets in unfiltered.
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        auto ground = std::make_unique<btCollisionObject>();
        // btBoxShape takes half sizes: this is the engine scene's box of 100 by 1 by 100.
        ground->setCollisionShape(Shape<btBoxShape>(btVector3(50, 0.5f, 50)));
        ground->setWorldTransform(Bt(Vec3(0, -0.5f, 0), Quat(1, 0, 0, 0)));
        ground->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        ground->setUserIndex(LayerOf("Ground"));
        ground->setUserIndex2(-1);
        world.addCollisionObject(ground.get(), btBroadphaseProxy::AllFilter,
                                 btBroadphaseProxy::AllFilter);
        objects.push_back(std::move(ground));

        // Bullet's capsule height leaves out the round ends: 1.0 + 2 * 0.4 = 1.8, the engine
        // capsule's height.
        btCollisionShape* capsule = Shape<btCapsuleShape>(0.4f, 1.0f);
        btCollisionShape* hand = Shape<btSphereShape>(HAND_RADIUS);
        for (int i = 0; i < UNITS; ++i) {
            Unit u;
            u.position = UnitStart(i);
            u.walk = UnitWalk(i);
            btTransform root = Bt(u.position, u.rotation);
            u.capsule = Kinematic(capsule, root * Bt(Vec3(0, 1, 0), Quat(1, 0, 0, 0)),
                                  LayerOf(i == 0 ? "Player" : "Enemy"), i);
            for (size_t h = 0; h < HANDS.size(); ++h) {
                auto o = std::make_unique<btCollisionObject>();
                o->setCollisionShape(hand);
                // A hand is a plain collision object, not a rigid body. Without contact response
                // it reports contacts but pushes nothing, as a trigger does.
                o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
                o->forceActivationState(DISABLE_DEACTIVATION);
                o->setWorldTransform(root * Bt(HANDS[h], Quat(1, 0, 0, 0)));
                o->setUserIndex(LayerOf("Detector"));
                o->setUserIndex2(i);
                o->setUserIndex3(1);
                world.addCollisionObject(o.get(), btBroadphaseProxy::AllFilter,
                                         btBroadphaseProxy::AllFilter);
                u.hands[h] = o.get();
                objects.push_back(std::move(o));
            }
            for (size_t b = 0; b < BONES.size(); ++b) {
                const BoneLayout& layout = BONES[b];
                // Adds up the offsets along the chain, so that Step needs one multiplication a
                // bone instead of a walk through the parents. The head ends at y = 1.0 + 0.3 + 0.4
                // = 1.7 in the unit's frame.
                btTransform parent =
                    layout.parent < 0 ? btTransform::getIdentity() : u.boneLocal[layout.parent];
                u.boneLocal[b] = parent * Bt(layout.local, Quat(1, 0, 0, 0));
                btCollisionShape* shape = nullptr;
                switch (layout.shape) {
                case ShapeKind::Box:
                    shape = Shape<btBoxShape>(
                        btVector3(layout.size.x, layout.size.y, layout.size.z) * 0.5f);
                    break;
                case ShapeKind::Sphere: shape = Shape<btSphereShape>(layout.size.x); break;
                case ShapeKind::CapsuleX:
                    // The round ends come off the full height: an arm of 0.3 with radius 0.05
                    // leaves 0.2 between them, a hip of 0.45 with radius 0.07 leaves 0.31.
                    shape =
                        Shape<btCapsuleShapeX>(layout.size.x, layout.size.y - 2 * layout.size.x);
                    break;
                case ShapeKind::CapsuleY:
                    shape = Shape<btCapsuleShape>(layout.size.x, layout.size.y - 2 * layout.size.x);
                    break;
                }
                // Gives each bone a group of its own: bone 3 of unit 2 gets 1000 + 32 + 3 = 1035.
                // The stride of 16 exceeds the 11 bones and 1000 exceeds the unit numbers, so no
                // two groups coincide.
                u.bones[b] = Kinematic(shape, root * u.boneLocal[b], LayerOf("Ragdoll"),
                                       1000 + i * 16 + int(b));
                if (layout.parent < 0) continue;
                btRigidBody* parentBody = u.bones[layout.parent];
                btTransform frameA = btTransform::getIdentity();
                // The bone's place seen from its parent. With frameA at the bone's own origin, the
                // joint sits there and is at rest in the starting pose.
                btTransform frameB = u.boneLocal[layout.parent].inverse() * u.boneLocal[b];
                auto joint = std::make_unique<btConeTwistConstraint>(*u.bones[b], *parentBody,
                                                                     frameA, frameB);
                // Two swing limits and the twist limit, in radians: about 40, 40 and 46 degrees.
                joint->setLimit(0.7f, 0.7f, 0.8f);
                world.addConstraint(joint.get(), true);
                joints.push_back(std::move(joint));
            }
            units.push_back(u);
        }
    }
    // Takes everything out of the world while it all still exists, since the vectors are destroyed
    // before the world is. Joints go first because they refer to the bodies.
    ~RawScene() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    // Counts in two passes what a sphere meets on its way up: first the objects it touches at the
    // start, then those the sweep reaches, without the first ones. The probe is never added to the
    // world, so the hand at the same place is counted as well.
    void Sweep(const btVector3& from) {
        btSphereShape sphere(HAND_RADIUS);
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), from));
        int count = 0;
        RawTouching touching(hits, count, &probe);
        world.contactTest(&probe, touching);
        btVector3 lo, hi;
        broadphase.getBroadphaseAabb(lo, hi);
        // Ends the sweep above everything in the world, which stands in for no limit. With the top
        // of the bounds at 2.7 and a hand at 1.2 the length is 2.7 + 1.5 + 1 - 1.2 = 4.
        float length = hi.y() + HAND_RADIUS + 1 - from.y();
        RawSweep sweep(hits, count);
        world.convexSweepTest(
            &sphere, btTransform(btQuaternion::getIdentity(), from),
            btTransform(btQuaternion::getIdentity(), from + btVector3(0, length, 0)), sweep);
        found += count;
    }

    // Moves the units and sweeps from their hands in one pass, then steps the world. A sweep
    // therefore sees units later in the list where the last step left them.
    void Step(bool sweeps) {
        for (Unit& u : units) {
            if (u.walk.Next(u.position, u.rotation)) {
                btTransform root = Bt(u.position, u.rotation);
                btTransform capsule = root * Bt(Vec3(0, 1, 0), Quat(1, 0, 0, 0));
                u.capsule->setWorldTransform(capsule);
                // Bullet derives a kinematic body's velocity from the difference between these two
                // transforms; with both equal the capsule is placed without one.
                u.capsule->setInterpolationWorldTransform(capsule);
                for (size_t h = 0; h < HANDS.size(); ++h)
                    u.hands[h]->setWorldTransform(root * Bt(HANDS[h], Quat(1, 0, 0, 0)));
                for (size_t b = 0; b < BONES.size(); ++b)
                    u.bones[b]->setWorldTransform(root * u.boneLocal[b]);
            }
            if (sweeps)
                for (btCollisionObject* hand : u.hands)
                    Sweep(hand->getWorldTransform().getOrigin());
        }
        // With 0 substeps Bullet takes exactly one step of the given length and carries no
        // leftover time into the next call.
        world.stepSimulation(STEP, 0, STEP);
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            // Two solids are no trigger pair; at least one side must be without contact response.
            if (m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse())
                continue;
            // Bullet also keeps points that are near but still apart; a distance of 0 or less is a
            // real touch.
            for (int k = 0; k < m->getNumContacts(); ++k)
                triggerPoints += m->getContactPoint(k).getDistance() <= 0;
        }
    }
};

// ---------------------------------------------------------------- benchmarks

constexpr int WARM_STEPS = 300; // long enough for every walk to turn at both ends

// Argument: 1 with the 62 sweeps, 0 for the step alone.
void BM_EngineStep(benchmark::State& state) {
    EngineScene scene(state.range(0) != 0);
    scene.world.RunFrames(WARM_STEPS);
    // Read after the scene is built and warmed up, so that growing buffers and first contacts are
    // not counted.
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) scene.world.Frame();
    uint64_t allocations = bench::AllocationCount() - before;
    long found = 0, entered = 0;
    for (Hand* h : scene.hands) found += h->found, entered += h->entered;
    state.counters["allocs_per_step"] =
        benchmark::Counter(double(allocations) / double(state.iterations()));
    // The hands have counted since the first warm step, so the warm steps belong in the divisor:
    // after 1000 timed steps it is 1300. The allocations above cover the timed steps alone and are
    // divided by those.
    state.counters["hits_per_step"] =
        benchmark::Counter(double(found) / double(WARM_STEPS + state.iterations()));
    state.counters["enters_per_step"] =
        benchmark::Counter(double(entered) / double(WARM_STEPS + state.iterations()));
}
BENCHMARK(BM_EngineStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_BulletStep(benchmark::State& state) {
    RawScene scene;
    bool sweeps = state.range(0) != 0;
    // The same warm-up as the engine's, with or without sweeps as in the timed loop, so both
    // scenes are timed after the same number of steps.
    for (int i = 0; i < WARM_STEPS; ++i) scene.Step(sweeps);
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) scene.Step(sweeps);
    state.counters["allocs_per_step"] =
        benchmark::Counter(double(bench::AllocationCount() - before) / double(state.iterations()));
    state.counters["hits_per_step"] =
        benchmark::Counter(double(scene.found) / double(WARM_STEPS + state.iterations()));
}
BENCHMARK(BM_BulletStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The constructor of this global runs before main, so Bullet gets both functions before a
// benchmark builds its scene. They must be set as a pair, or memory would be freed by a function
// that doesn't match its allocator.
struct BulletCounting {
    BulletCounting() { btAlignedAllocSetCustom(&BulletAlloc, &BulletFree); }
} g_bulletCounting;

} // namespace

BENCHMARK_MAIN();
