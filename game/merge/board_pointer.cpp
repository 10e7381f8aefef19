/*
 * Converts world positions into pointer positions through the main camera, returning failures as
 * text so that each caller decides how to report them.
 */
#include "game/merge/board_pointer.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "game/weapons/weapon.h"

namespace game {

engine::Vec3 GripPoint(const Weapon& weapon) {
    const engine::Transform& t = weapon.transform();
    // The collider's centre is in the weapon's local space and needs the transform to become a
    // world point.
    if (auto* collider = weapon.GetComponent<engine::Collider>())
        return t.TransformPoint(collider->Center());
    return t.Position();
}

std::optional<engine::Vec2> ReferencePointOf(const engine::Vec3& world, std::string& error) {
    engine::Camera* camera =
        engine::World::HasCurrent() ? engine::Camera::Main(engine::World::Current()) : nullptr;
    if (!camera) {
        error = "no main camera to aim the pointer with";
        return std::nullopt;
    }
    const engine::Vec3 screen = camera->WorldToScreenPoint(world);
    // Here z is the depth in front of the camera.
    if (screen.z <= 0) {
        error = "the point is behind the camera";
        return std::nullopt;
    }
    return engine::Screen::ScreenToReference(engine::Vec2(screen.x, screen.y));
}

} // namespace game
