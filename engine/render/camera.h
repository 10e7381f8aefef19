// Camera: a perspective view of the scene from its object's transform (left-handed, looking
// along +Z), and the conversions between world and screen the input and UI code need. The maths
// works with no window too (the screen is then the reference 1080x1920, see
// engine/platform/screen.h).
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ray.h"
#include "engine/reflect/reflect.h"

namespace engine {

class World;

class Camera final : public Behaviour {
    MA_TYPE(Camera)

    // The enabled camera tagged "MainCamera" on an active object, else the first enabled one;
    // nullptr when there is none.
    static Camera* Main();
    static Camera* Main(World& world);

    float FieldOfView() const { return _fieldOfView; } // vertical, degrees
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    // The narrowest horizontal view kept on screens narrower than that (0: none). The vertical
    // field of view then widens, so what is authored to fit the width fits every portrait phone.
    float MinHorizontalFieldOfView() const { return _minHorizontalFieldOfView; }
    void SetMinHorizontalFieldOfView(float degrees) { _minHorizontalFieldOfView = degrees; }
    // The vertical field of view drawn at `aspect` (width / height), in degrees.
    float EffectiveFieldOfView(float aspect) const;
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float d) { _nearClipPlane = d; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float d) { _farClipPlane = d; }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color c) { _backgroundColor = c; }

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    Mat4 ProjectionMatrix() const; // with the screen's aspect
    Mat4 ViewProjection() const;

    // Screen points are pixels from the bottom-left corner (see engine/platform/screen.h).
    // The ray starts on the near plane and points into the scene.
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    // x, y: screen pixels; z: distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& worldPoint) const;
    // x, y: screen pixels; z: distance in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.f;
    float _minHorizontalFieldOfView = 0.f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.f;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
};

} // namespace engine
