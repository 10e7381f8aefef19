#include "game/camera/camera_anchor.h"

#include "game/camera/camera_manager.h"
#include "game/camera/camera_state_switcher.h"

#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace game {

MA_REGISTER(CameraAnchor, engine::Behaviour)

void CameraAnchor::Reflect(engine::reflect::TypeBuilder<CameraAnchor>&) {}

namespace {

engine::Mat4 Placement(const engine::Vec3& position, const engine::Quat& rotation) {
    return glm::translate(engine::Mat4(1), position) * glm::mat4_cast(rotation);
}

// The rig's view the content is authored against: where it stood when it started.
bool StartingPlacement(const CameraManager& manager, engine::Mat4& out) {
    const CameraStateSwitcher* switcher = manager.States();
    if (!switcher || !switcher->HasInitialState()) return false;
    const auto& start = switcher->InitialState();
    out = Placement(start.position, start.rotation);
    return true;
}

} // namespace

bool CameraAnchor::Anchor() {
    CameraManager* manager = CameraManager::Instance();
    engine::Mat4 rigStart;
    if (!manager || !StartingPlacement(*manager, rigStart)) return false;
    const engine::Transform& t = transform();
    _fromRig = glm::inverse(rigStart) * Placement(t.Position(), t.Rotation());
    return true;
}

void CameraAnchor::LateUpdate() {
    if (!_anchored && !(_anchored = Anchor())) return;
    CameraManager* manager = CameraManager::Instance();
    if (!manager) return;
    const engine::Transform& rig = manager->transform();
    // Nothing to do while the rig stands still (a write would wake the board's colliders).
    if (rig.Version() == _rigVersion && _placedOnce) return;
    _rigVersion = rig.Version();
    _placedOnce = true;
    const engine::Mat4 world = Placement(rig.Position(), rig.Rotation()) * _fromRig;
    transform().SetPositionAndRotation(engine::Vec3(world[3]),
                                       glm::quat_cast(engine::Mat4(glm::mat3(world))));
}

} // namespace game
