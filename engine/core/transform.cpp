/*
 * Keeps a local position, rotation and scale per transform and derives the world matrix and
 * rotation from them on demand. A setter marks the transform and its subtree dirty; the next
 * world-space read climbs to the first clean ancestor and rebuilds the matrices on the way back
 * down. World-space setters convert their value through the parent and end in the local setters,
 * so there is one place where a change is recorded. Parent and child links are changed together,
 * and SetParent tells the world afterwards so that scene roots and active state follow.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Vec3 Transform::LocalEulerAngles() const { return math::EulerAngles(_localRotation); }

void Transform::SetLocalPosition(const Vec3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    _localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalEulerAngles(const Vec3& d) { SetLocalRotation(math::Euler(d)); }
void Transform::SetLocalScale(const Vec3& s) {
    _localScale = s;
    MarkDirty();
}

namespace {
// One clock for every change of every transform, so that a version read through the parents is
// the latest change anywhere above.
uint64_t changeClock = 0;
} // namespace

// With own version 4, parent 9 and grandparent 7 this gives 9. A later change to any of the three
// takes a higher clock value, so the result moves.
uint64_t Transform::Version() const {
    uint64_t version = _version;
    for (const Transform* p = _parent; p; p = p->_parent) version = std::max(version, p->_version);
    return version;
}

// Descendants of a dirty transform are dirty already (a descendant computing its placement
// computes this one's first) and see the change through Version(), so setting a transform that
// is dirty does not walk its subtree.
void Transform::MarkDirty() {
    _version = ++changeClock;
    MarkSubtreeDirty();
}

// The early return relies on a rule: below a dirty transform everything is dirty too. Clearing a
// flag without first making the parent clean would leave stale matrices below.
void Transform::MarkSubtreeDirty() {
    if (_dirty) return;
    _dirty = true;
    for (Transform* c : _children) c->MarkSubtreeDirty();
}

const Mat4& Transform::LocalToWorld() const {
    if (_dirty) {
        // Read right to left: a point is scaled, then rotated, then moved.
        Mat4 local = glm::translate(Mat4(1), _localPosition) * glm::mat4_cast(_localRotation) *
                     glm::scale(Mat4(1), _localScale);
        _world = _parent ? _parent->LocalToWorld() * local : local;
        // The parent's rotation can be read directly because the LocalToWorld call on the line
        // before has just refreshed it.
        _worldRotation = _parent ? _parent->_worldRotation * _localRotation : _localRotation;
        _dirty = false;
    }
    return _world;
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }

Quat Transform::Rotation() const {
    // Called for its side effect, which brings _worldRotation up to date.
    LocalToWorld();
    return _worldRotation;
}

Vec3 Transform::EulerAngles() const { return math::EulerAngles(Rotation()); }

// A product per axis that leaves the rotations out, so under a rotated, unevenly scaled parent it
// is an approximation of the scale in the matrix.
Vec3 Transform::LossyScale() const {
    Vec3 s = _localScale;
    for (Transform* p = _parent; p; p = p->_parent) s *= p->_localScale;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(_parent ? Vec3(_parent->WorldToLocal() * Vec4(p, 1)) : p);
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

void Transform::SetEulerAngles(const Vec3& d) { SetRotation(math::Euler(d)); }

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::Forward() const { return glm::normalize(Rotation() * Vec3(0, 0, 1)); }
Vec3 Transform::Right() const { return glm::normalize(Rotation() * Vec3(1, 0, 0)); }
Vec3 Transform::Up() const { return glm::normalize(Rotation() * Vec3(0, 1, 0)); }
void Transform::SetForward(const Vec3& d) { SetRotation(math::LookRotation(d)); }

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(WorldToLocal() * Vec4(p, 1));
}
Vec3 Transform::TransformDirection(const Vec3& d) const { return Rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
    return glm::inverse(Rotation()) * d;
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
    Vec3 d = worldPoint - Position();
    // At practically the same point there is no direction to look in, so the rotation stays as it
    // is.
    if (glm::length(d) > 1e-6f) SetRotation(math::LookRotation(d, up));
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

// The walk starts at this transform, so it counts as its own child. SetParent uses that to refuse
// both itself and its descendants as the parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) return; // would make a cycle
    // World placement has to be read before the links change; afterwards the same calls would
    // answer for the new parent.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    Transform* old = _parent;
    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    if (keepWorld) {
        _localPosition = parent ? Vec3(parent->WorldToLocal() * Vec4(worldPos, 1)) : worldPos;
        _localRotation = parent ? glm::inverse(parent->Rotation()) * worldRot : worldRot;
        Vec3 ps = parent ? parent->LossyScale() : Vec3(1);
        // World scale 2 under a parent of scale 4 becomes local 0.5. An axis the parent flattens
        // to 0 gets 0 instead of a division by zero.
        _localScale = Vec3(ps.x ? worldScale.x / ps.x : 0, ps.y ? worldScale.y / ps.y : 0,
                           ps.z ? worldScale.z / ps.z : 0);
    }
    // MarkSubtreeDirty stops at a dirty transform, so the flag is cleared first to make the walk
    // reach the children.
    _dirty = false;
    MarkDirty();
    gameObject().GetWorld().OnParentChanged(gameObject(), old);
}

size_t Transform::SiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return size_t(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index counts places after this transform has been taken out: in A, B, C, moving A to 1 gives
// B, A, C. Larger indices mean the end, and roots are left alone.
void Transform::SetSiblingIndex(size_t index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    s.insert(s.begin() + std::min(index, s.size()), this);
}

// Goes down one name per step and takes the first child that matches, without backtracking: of two
// children named Arm the second is not searched. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->_children)
            if (c->gameObject().Name() == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

std::string Transform::Path() const {
    std::string path = gameObject().Name();
    for (Transform* p = _parent; p; p = p->_parent) path = p->gameObject().Name() + "/" + path;
    return path;
}

} // namespace engine
