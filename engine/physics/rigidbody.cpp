/*
 * Ties a body component to its Bullet counterpart: enabling registers it with the physics scene,
 * disabling or destroying it takes it out. Setters store the value first and pass it on only while
 * the body is registered. SceneOf() applies pending changes before most reads and writes, so they
 * act on a body that is up to date. Comparing the transform's version with syncedVersion shows
 * whether the transform was changed after the two last agreed. MovePosition and MoveRotation only
 * note a target, which the next sync of bodies carries out.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"

namespace engine {

MA_REGISTER(Rigidbody, Behaviour)
MA_ENUM(RigidbodyConstraints, {"None", RigidbodyConstraints::None},
        {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
        {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
        {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
        {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
        {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
        {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
        {"FreezePosition", RigidbodyConstraints::FreezePosition},
        {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
        {"FreezeAll", RigidbodyConstraints::FreezeAll})

void Rigidbody::Reflect(reflect::TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::_mass)
        .Field("drag", &Rigidbody::_drag)
        .Field("angularDrag", &Rigidbody::_angularDrag)
        .Field("useGravity", &Rigidbody::_useGravity)
        .Field("isKinematic", &Rigidbody::_isKinematic)
        .Field("constraints", &Rigidbody::_constraints)
        .Method("SetIsKinematic", &Rigidbody::SetIsKinematic)
        .Method("SetUseGravity", &Rigidbody::SetUseGravity)
        .Method("Sleep", &Rigidbody::Sleep)
        .Method("WakeUp", &Rigidbody::WakeUp);
}

// Defined where the Bullet types are complete, which unique_ptr members need in order to destroy
// them.
RigidbodyState::RigidbodyState() = default;
RigidbodyState::~RigidbodyState() = default;

namespace {

// The scene with pending changes applied, or nullptr while the body is out of it.
PhysicsWorld::Impl* SceneOf(const RigidbodyState& s) {
    // A non-null result also promises that the Bullet body exists, since Add() creates it before
    // it sets world.
    if (!s.world) return nullptr;
    PhysicsWorld::Impl& scene = s.world->Internals();
    scene.Flush();
    return &scene;
}

} // namespace

Rigidbody::~Rigidbody() {
    // OnDisable has usually removed the body by now and cleared world, which makes this a no-op.
    if (_physics.world) _physics.world->Internals().Remove(*this);
}

void Rigidbody::OnEnable() {
    gameObject().GetWorld().GetService<PhysicsWorld>().Internals().Add(*this);
}

void Rigidbody::OnDisable() {
    if (_physics.world) _physics.world->Internals().Remove(*this);
}

// ---------------------------------------------------------------- settings

void Rigidbody::SetMass(float mass) {
    // Stored before the call, because ApplyMotionSettings takes only the component and no value.
    _mass = mass;
    if (auto* scene = SceneOf(_physics)) scene->ApplyMotionSettings(*this);
}

void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    if (auto* scene = SceneOf(_physics)) scene->ApplyMotionSettings(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Leaving and entering the scene again is costly and disturbs contacts, so an unchanged value
    // stops here.
    if (kinematic == _isKinematic) return;
    _isKinematic = kinematic;
    auto* scene = SceneOf(_physics);
    if (!scene) return;
    // Bullet sorts bodies into moving and fixed when they are added.
    scene->TakeOutOfScene(*this);
    // Applied while the body is out, so that it is added again as the right kind.
    scene->ApplyMotionSettings(*this);
    scene->PutInScene(*this);
    scene->ReconsiderPartners(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    if (auto* scene = SceneOf(_physics)) scene->ApplyMotionSettings(*this);
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    if (auto* scene = SceneOf(_physics)) scene->ApplyMotionSettings(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = drag;
    if (auto* scene = SceneOf(_physics)) scene->ApplyMotionSettings(*this);
}

// ---------------------------------------------------------------- placement

Vec3 Rigidbody::Position() const {
    auto* scene = SceneOf(_physics);
    // A transform moved since the last step is where the body goes next.
    if (!scene || transform().Version() != _physics.syncedVersion) return transform().Position();
    Vec3 position;
    Quat rotation;
    scene->ObjectPlacement(*this, position, rotation);
    return position;
}

Quat Rigidbody::Rotation() const {
    auto* scene = SceneOf(_physics);
    // The same test as in Position(): differing versions mean the body has not yet been placed
    // where the transform is.
    if (!scene || transform().Version() != _physics.syncedVersion) return transform().Rotation();
    Vec3 position;
    Quat rotation;
    scene->ObjectPlacement(*this, position, rotation);
    return rotation;
}

void Rigidbody::SetPosition(const Vec3& position) {
    Transform& t = transform();
    t.SetPosition(position);
    if (auto* scene = SceneOf(_physics)) {
        // The last argument asks for a jump, so even a kinematic body does not travel there as it
        // does when its transform is moved.
        scene->PlaceBody(*this, position, t.Rotation(), true);
        // Recording the version tells the next step that both sides agree. If the transform is now
        // at version 12, syncedVersion becomes 12 and SyncBodies does not place the body a second
        // time.
        _physics.syncedVersion = t.Version();
    }
}

void Rigidbody::SetRotation(const Quat& rotation) {
    Transform& t = transform();
    t.SetRotation(rotation);
    if (auto* scene = SceneOf(_physics)) {
        // Only the Bullet side is normalized here; the transform was given the rotation as passed.
        scene->PlaceBody(*this, t.Position(), glm::normalize(rotation), true);
        _physics.syncedVersion = t.Version();
    }
}

void Rigidbody::MovePosition(const Vec3& position) {
    // Outside the scene no step would carry out the move, so the transform takes it at once.
    // Inside, the last call before a step wins: asking for x = 1 and then x = 2 moves the body to
    // 2.
    if (!_physics.world) return transform().SetPosition(position);
    _physics.hasMovePosition = true;
    _physics.movePosition = position;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    if (!_physics.world) return transform().SetRotation(rotation);
    _physics.hasMoveRotation = true;
    _physics.moveRotation = glm::normalize(rotation);
}

// ---------------------------------------------------------------- motion

Vec3 Rigidbody::Velocity() const {
    // Reads the body without a flush; outside the scene the velocity counts as zero.
    return _physics.world ? FromBt(_physics.body->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (!SceneOf(_physics) || _isKinematic) return;
    // Bullet stores a velocity as given, so frozen axes are removed here: a linear factor of (1,
    // 0, 1) turns (2, 5, 3) into (2, 0, 3).
    _physics.body->setLinearVelocity(ToBt(velocity) * _physics.body->getLinearFactor());
    // A step does not move a sleeping body, so the new velocity would have no effect without
    // waking it.
    _physics.body->activate(true);
}

float Rigidbody::Speed() const { return glm::length(Velocity()); }

Vec3 Rigidbody::AngularVelocity() const {
    return _physics.world ? FromBt(_physics.body->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
    if (!SceneOf(_physics) || _isKinematic) return;
    // The angular factor does the same for rotation axes.
    _physics.body->setAngularVelocity(ToBt(velocity) * _physics.body->getAngularFactor());
    _physics.body->activate(true);
}

Vec3 Rigidbody::WorldCenterOfMass() const {
    auto* scene = SceneOf(_physics);
    const Transform& t = transform();
    if (!scene) return t.Position();
    // The transform has moved ahead of the body, so the centre is computed for the new placement.
    // Otherwise the body's own origin is used, which in Bullet is the centre of mass and may
    // differ from the object's position.
    if (t.Version() != _physics.syncedVersion)
        return FromBt(scene->BodyTransformFor(*this, t.Position(), t.Rotation()).getOrigin());
    return FromBt(_physics.body->getCenterOfMassPosition());
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!SceneOf(_physics) || _isKinematic) return;
    btRigidBody& rb = *_physics.body;
    // With mass 2, a step of 0.02 s and a value of 10, Force adds 0.1 to the speed, Acceleration
    // 0.2, Impulse 5 and VelocityChange 10. The first two gather until the next step, the others
    // act at once.
    switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(ToBt(force)); break;
    // Bullet divides by the mass later, so multiplying here cancels it.
    case ForceMode::Acceleration: rb.applyCentralForce(ToBt(force * _mass)); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange:
        // The apply calls use the linear factor themselves; setting the velocity directly does
        // not, so it is applied by hand.
        rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(force) * rb.getLinearFactor());
        break;
    }
    rb.activate(true);
}

void Rigidbody::Sleep() {
    if (!SceneOf(_physics) || _isKinematic) return;
    btRigidBody& rb = *_physics.body;
    // Cleared first, so that the body does not resume its old motion when something wakes it.
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (SceneOf(_physics) && !_isKinematic) _physics.body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // False for kinematic bodies and for those outside the scene, whatever state Bullet holds for
    // them.
    return _physics.world && !_isKinematic && !_physics.body->isActive();
}

} // namespace engine
