/*
 * Turns an object's transform and the stored lens values into left-handed view and projection
 * matrices, and maps between world points and screen pixels through them. Enabling a camera joins
 * it to the renderer, whose camera list Main() searches. The setters keep values as given; limits
 * are applied when the projection is built.
 */
#include "engine/render/camera.h"

#include "engine/core/view_ray.h"
#include "engine/platform/screen.h"
#include "engine/render/renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

MA_REGISTER(Camera, Behaviour)
void Camera::Reflect(reflect::TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::_fieldOfView)
        .Field("minHorizontalFieldOfView", &Camera::_minHorizontalFieldOfView)
        .Field("nearClipPlane", &Camera::_nearClipPlane)
        .Field("farClipPlane", &Camera::_farClipPlane)
        .Field("backgroundColor", &Camera::_backgroundColor);
}

Camera* Camera::Main() { return World::HasCurrent() ? Main(World::Current()) : nullptr; }

Camera* Camera::Main(World& world) {
    auto* renderer = world.FindService<Renderer>();
    if (!renderer || renderer->Cameras().empty()) return nullptr;
    for (Camera* c : renderer->Cameras())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return renderer->Cameras().front();
}

namespace {
// The main camera answers for the code below the renderer (the input's press over a collider).
std::optional<ViewRay> MainCameraRay(World& world, Vec2 screenPoint) {
    Camera* camera = Camera::Main(world);
    if (!camera) return std::nullopt;
    return ViewRay{camera->ScreenPointToRay(screenPoint), camera->FarClipPlane()};
}
// The initialiser is there for its side effect: it installs MainCameraRay during static
// initialisation, then the comma expression yields true.
const bool g_viewRayFinder = (SetViewRayFinder(&MainCameraRay), true);
} // namespace

void Camera::OnEnable() { JoinRenderer(this); }
void Camera::OnDisable() { LeaveRenderer(this); }

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    Vec3 eye = t.Position();
    return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

float Camera::EffectiveFieldOfView(float aspect) const {
    float fov = _fieldOfView;
    if (_minHorizontalFieldOfView > 0 && aspect > 0) {
        // Finds the vertical angle that gives the horizontal minimum: 60 degrees at aspect 0.5
        // needs 2 * atan(0.577 / 0.5), about 98 degrees, which beats a _fieldOfView of 60. The cap
        // of 179 keeps the half angle short of 90, where tan has its pole.
        const float halfWidth =
            std::tan(std::min(_minHorizontalFieldOfView, 179.f) * 0.5f * math::DEG2RAD);
        fov = std::max(fov, 2.f * std::atan(halfWidth / aspect) * math::RAD2DEG);
    }
    return glm::clamp(fov, 0.01f, 179.f);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // A near plane at zero would collapse all depths to one value, and far equal to near would
    // divide by zero. Near 0.3 with far 0.1 gives far 0.3003.
    float nearPlane = std::max(_nearClipPlane, 1e-4f);
    float farPlane = std::max(_farClipPlane, nearPlane * 1.001f);
    float fov = EffectiveFieldOfView(aspect);
    return glm::perspectiveLH_NO(fov * math::DEG2RAD, aspect, nearPlane, farPlane);
}

Mat4 Camera::ProjectionMatrix() const { return ProjectionMatrix(Screen::Aspect()); }
Mat4 Camera::ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const {
    Vec2 size = Screen::Size();
    Vec2 ndc = screenPoint / size * 2.f - 1.f;
    Mat4 inverse = glm::inverse(ViewProjection());
    // Depths -1 and 1 are the near and far planes, matching the _NO projection. Both points need
    // the divide by w before they can be subtracted.
    Vec4 nearPoint = inverse * Vec4(ndc, -1, 1);
    Vec4 farPoint = inverse * Vec4(ndc, 1, 1);
    Vec3 origin = Vec3(nearPoint) / nearPoint.w;
    Vec3 end = Vec3(farPoint) / farPoint.w;
    return Ray{origin, glm::normalize(end - origin)};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& worldPoint) const {
    Vec4 clip = ViewProjection() * Vec4(worldPoint, 1);
    // For a perspective projection w is the distance along the view direction.
    float w = clip.w;
    // A point level with the camera has no projection and lands on the screen's centre. Behind the
    // camera w is negative and x, y come out mirrored, so check z before using them.
    Vec2 ndc = std::abs(w) > 1e-12f ? Vec2(clip) / w : Vec2(0);
    Vec2 pixels = (ndc * 0.5f + 0.5f) * Screen::Size();
    return Vec3(pixels, w);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screenPoint) const {
    Ray ray = ScreenPointToRay(Vec2(screenPoint));
    // The ray leaves the near plane; walk along it to the asked depth along the view direction.
    const Transform& t = transform();
    Vec3 forward = t.Forward();
    float along = glm::dot(ray.direction, forward);
    float nearDepth = glm::dot(ray.origin - t.Position(), forward);
    // along is the cosine between the ray and the view direction: depth 10, near depth 0.3 and
    // along 0.5 give 9.7 / 0.5 = 19.4. A ray with almost no forward part stays at its origin.
    float distance = along > 1e-6f ? (screenPoint.z - nearDepth) / along : 0.f;
    return ray.GetPoint(distance);
}

} // namespace engine
