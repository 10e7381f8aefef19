// Ragdoll: switches a skeleton of rigid bodies and colliders between animated (bodies
// kinematic, colliders disabled: they cost nothing in the physics step) and physical, and can
// put every bone back where it was at creation.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"

#include <vector>

namespace engine {
class Collider;
class Rigidbody;
class Transform;
} // namespace engine

namespace game {

class Ragdoll final : public engine::Behaviour {
    MA_TYPE(Ragdoll)

    struct BonesInfo {
        engine::Ref<engine::Transform> Bone;
        engine::Vec3 StartLocalPosition{0};
        engine::Quat StartLocalRotation{1, 0, 0, 0};
    };

    // Fills the lists with Setup when both were left empty, records every bone, switches off.
    void Awake() override;

    bool IsRagdollActive() const { return _isActive; }
    void SetIsRagdollActive(bool active);
    void EnableRagdoll() { SetIsRagdollActive(true); }
    engine::Rigidbody* CenterBody() const { return _centerBody.Get(); }
    // Every rigid body and collider under this object.
    void Setup();
    // Off, and every recorded bone back to its recorded local placement.
    void Reload();

    const std::vector<engine::Ref<engine::Rigidbody>>& Bodies() const { return _rbs; }
    const std::vector<engine::Ref<engine::Collider>>& Colliders() const { return _colliders; }
    engine::EventList& OnEnableRagdoll() { return _onEnableRagdoll; }
    engine::EventList& OnDisableRagdoll() { return _onDisableRagdoll; }
    void SetCenterBody(engine::Rigidbody* body);

private:
    void Record(engine::Transform& bone);

    std::vector<engine::Ref<engine::Rigidbody>> _rbs;
    engine::Ref<engine::Rigidbody> _centerBody;
    std::vector<engine::Ref<engine::Collider>> _colliders;
    engine::EventList _onEnableRagdoll;
    engine::EventList _onDisableRagdoll;
    std::vector<BonesInfo> _bonesInfo;
    bool _isActive = false;
};

} // namespace game
