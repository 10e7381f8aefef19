// The primitive meshes, built once on the CPU (the GL side uploads them; physics and tests can
// read their bounds). Sizes: cube 1x1x1; sphere diameter 1; capsule and cylinder 1 wide and 2
// tall; cone 1 wide and 1 tall (base at y = -0.5); plane 10x10 on XZ facing +Y; quad 1x1 on XY
// facing -Z (towards a camera that looks along +Z). All centred on the origin. Content names
// the mesh by its constant ("Cube", "Sphere" ...).
#pragma once
#include "engine/core/math.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Cone, Plane, Quad };
inline constexpr int PRIMITIVE_TYPE_COUNT = 7;

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv; // (0,0) at the bottom-left of a face
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices; // triangles, counter-clockwise as seen from the front
    Vec3 boundsMin{0};
    Vec3 boundsMax{0};
};

const MeshData& PrimitiveMesh(PrimitiveType type);

} // namespace engine
