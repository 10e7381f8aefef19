// Light: the scene's directional light (along its object's forward direction) with the ambient
// term and the blob shadow settings. Shading is half-Lambert plus ambient, so unlit sides stay
// readable: colour x (ambient + light colour x intensity x ((n.l + 1) / 2)^2). With no light the
// renderer uses the same defaults, from above and behind the camera.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"

namespace engine {

class Light final : public Behaviour {
    MA_TYPE(Light)

    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i; }
    Color AmbientColor() const { return _ambientColor; }
    void SetAmbientColor(Color c) { _ambientColor = c; }
    float ShadowStrength() const { return _shadowStrength; }
    void SetShadowStrength(float s) { _shadowStrength = s; }
    float ShadowPlaneHeight() const { return _shadowPlaneHeight; }
    void SetShadowPlaneHeight(float y) { _shadowPlaneHeight = y; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Color _color{1.f, 0.96f, 0.9f, 1.f};
    float _intensity = 0.65f;
    Color _ambientColor{0.42f, 0.45f, 0.52f, 1.f};
    float _shadowStrength = 0.4f;   // blob opacity right under an object on the ground
    float _shadowPlaneHeight = 0.f; // world height of the ground the blobs lie on
};

} // namespace engine
