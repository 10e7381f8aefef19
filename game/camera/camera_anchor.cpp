/*
 * Keeps an object at a fixed placement relative to the camera's view. Place first calls Anchor,
 * until it succeeds once, to store the object's authored pose in the frame of the starting view;
 * after that it multiplies the view's current pose by the stored one and writes the result to the
 * object. Both the world hook and LateUpdate call Place, and the view's version number lets it
 * return early when the view has not changed.
 */
#include "game/camera/camera_anchor.h"

#include "game/camera/camera_holder.h"
#include "game/camera/camera_manager.h"
#include "game/camera/camera_state_switcher.h"

#include "engine/core/game_object.h"
#include "engine/core/hook_order.h"
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace game {

MA_REGISTER(CameraAnchor, engine::Behaviour)

void CameraAnchor::Reflect(engine::reflect::TypeBuilder<CameraAnchor>&) {}

namespace {

// Scale is left out on purpose of both sides: the matrices hold only a turn and a shift, so a
// rotation can be read back from their product.
engine::Mat4 Placement(const engine::Vec3& position, const engine::Quat& rotation) {
    return glm::translate(engine::Mat4(1), position) * glm::mat4_cast(rotation);
}

engine::Mat4 Placement(const engine::Transform& t) { return Placement(t.Position(), t.Rotation()); }

engine::Transform* View(const CameraManager& manager) {
    const CameraHolder* holder = manager.Holder();
    return holder ? holder->View() : nullptr;
}

} // namespace

void CameraAnchor::OnEnable() {
    // The callback captures this, so OnDisable has to remove the hook before the object can go
    // away.
    _hook = gameObject().GetWorld().AddHook(
        engine::Phase::Pointer, [this] { Place(); }, engine::hook_order::CAMERA_ANCHOR);
}

void CameraAnchor::OnDisable() {
    gameObject().GetWorld().RemoveHook(_hook);
    _hook = 0;
}

void CameraAnchor::LateUpdate() { Place(); }

// The view the content is authored against: the rig where it stood when it started, with the
// view at rest below it.
bool CameraAnchor::Anchor() {
    CameraManager* manager = CameraManager::Instance();
    const CameraStateSwitcher* switcher = manager ? manager->States() : nullptr;
    const CameraHolder* holder = manager ? manager->Holder() : nullptr;
    // False leaves _anchored unset, so the next Place tries again once the rig's parts and its
    // initial state are there.
    if (!switcher || !holder || !switcher->HasInitialState() || !holder->View()) return false;
    const auto& start = switcher->InitialState();
    const engine::Mat4 viewStart =
        Placement(start.position, start.rotation) * holder->ViewFromRig();
    // Solves viewStart * _fromView = authored pose. Without rotation, a view starting at z -10 and
    // an object at z 0 give an offset of +10; when the view moves to x 5, the object follows to x
    // 5, z 0.
    _fromView = glm::inverse(viewStart) * Placement(transform());
    return true;
}

void CameraAnchor::Place() {
    if (!_anchored && !(_anchored = Anchor())) return;
    CameraManager* manager = CameraManager::Instance();
    engine::Transform* view = manager ? View(*manager) : nullptr;
    if (!view) return;
    // Nothing to do while the view stands still (a write would wake the board's colliders).
    if (_placedOnce && view->Version() == _viewVersion) return;
    _viewVersion = view->Version();
    _placedOnce = true;
    const engine::Mat4 world = Placement(*view) * _fromView;
    // Column 3 is the position; the upper 3x3 part is the rotation.
    transform().SetPositionAndRotation(engine::Vec3(world[3]),
                                       glm::quat_cast(engine::Mat4(glm::mat3(world))));
}

} // namespace game
