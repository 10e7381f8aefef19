/*
 * Exposes the light's colour, ambient and blob shadow settings to reflection by name, and keeps
 * the light joined to the renderer only between enabling and disabling.
 */
#include "engine/render/light.h"

#include "engine/render/renderer.h"

namespace engine {

MA_REGISTER(Light, Behaviour)
void Light::Reflect(reflect::TypeBuilder<Light>& t) {
    t.Field("color", &Light::_color)
        .Field("intensity", &Light::_intensity)
        .Field("ambientColor", &Light::_ambientColor)
        .Field("shadowStrength", &Light::_shadowStrength)
        .Field("shadowPlaneHeight", &Light::_shadowPlaneHeight);
}

void Light::OnEnable() { JoinRenderer(this); }
void Light::OnDisable() { LeaveRenderer(this); }

} // namespace engine
