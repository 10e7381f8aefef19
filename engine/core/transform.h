// Transform: local placement, the parent and its ordered children, and world placement derived
// from them (cached, recomputed when something above changes).
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

#include <string_view>
#include <vector>

namespace engine {

class Transform final : public Component {
public:
    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    Vec3 LocalScale() const { return _localScale; }
    Vec3 LocalEulerAngles() const;
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalEulerAngles(const Vec3& degrees);
    void SetLocalScale(const Vec3& s);

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 EulerAngles() const;
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;
    void SetForward(const Vec3& direction);

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 InverseTransformDirection(const Vec3& d) const;
    void LookAt(const Vec3& worldPoint, const Vec3& up = Vec3(0, 1, 0));
    void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }

    Transform* Parent() const { return _parent; }
    Transform* Root();
    // keepWorld: keep the world placement (the local one is recomputed), else keep the local.
    void SetParent(Transform* parent, bool keepWorld = true);
    size_t ChildCount() const { return _children.size(); }
    // Room for `count` children, so that parenting up to that many here allocates nothing.
    void ReserveChildren(size_t count) { _children.reserve(count); }
    Transform* GetChild(size_t index) const { return _children.at(index); }
    const std::vector<Transform*>& Children() const { return _children; }
    Transform* Find(std::string_view path) const; // "Child/GrandChild"
    bool IsChildOf(const Transform* ancestor) const;
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    std::string Path() const; // names from the root, joined with '/'

    // Moves on every change of this transform's placement or of one above it (the physics
    // caches compare it); a walk up the parents, no state kept below.
    uint64_t Version() const;

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void MarkSubtreeDirty();
    void DetachFromParent();

    Vec3 _localPosition{0};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable Mat4 _world{1};
    mutable Quat _worldRotation{1, 0, 0, 0}; // kept with _world: the product of the local ones
    mutable bool _dirty = true;
    uint64_t _version = 0; // the change clock at this transform's last own change
};

} // namespace engine
