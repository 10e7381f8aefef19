/*
 * Gives the primitive types, the material and the mesh renderer their reflected names, and ties
 * the component's place in the renderer to its being enabled. The material is reflected as a value
 * held inside the component.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/renderer.h"

namespace engine {

// A new primitive needs its name here as well as its enumerator and a higher PRIMITIVE_TYPE_COUNT.
MA_ENUM(PrimitiveType, {"Cube", PrimitiveType::Cube}, {"Sphere", PrimitiveType::Sphere},
        {"Capsule", PrimitiveType::Capsule}, {"Cylinder", PrimitiveType::Cylinder},
        {"Cone", PrimitiveType::Cone}, {"Plane", PrimitiveType::Plane},
        {"Quad", PrimitiveType::Quad})

MA_REGISTER(Material, reflect::NoBase)
void Material::Reflect(reflect::TypeBuilder<Material>& t) {
    t.Field("color", &Material::color)
        .Field("lit", &Material::lit)
        .Field("texture", &Material::texture)
        .Field("transparent", &Material::transparent);
}

MA_REGISTER(MeshRenderer, Behaviour)
void MeshRenderer::Reflect(reflect::TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::_mesh)
        .Field("material", &MeshRenderer::_material)
        .Field("castShadow", &MeshRenderer::_castShadow);
}

void MeshRenderer::OnEnable() { JoinRenderer(this); }
void MeshRenderer::OnDisable() { LeaveRenderer(this); }

} // namespace engine
