// MeshRenderer: draws one primitive mesh with a material at its object's transform, optionally
// with a soft blob shadow on the ground below it.
#pragma once
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer final : public Behaviour {
    MA_TYPE(MeshRenderer)

    PrimitiveType Mesh() const { return _mesh; }
    void SetMesh(PrimitiveType mesh) { _mesh = mesh; }
    const Material& GetMaterial() const { return _material; }
    Material& GetMaterial() { return _material; }
    void SetMaterial(const Material& material) { _material = material; }
    Color GetColor() const { return _material.color; }
    void SetColor(Color color) { _material.color = color; }
    bool CastShadow() const { return _castShadow; }
    void SetCastShadow(bool cast) { _castShadow = cast; }

    void OnEnable() override;
    void OnDisable() override;

private:
    PrimitiveType _mesh = PrimitiveType::Cube;
    Material _material;
    bool _castShadow = false;
};

} // namespace engine
