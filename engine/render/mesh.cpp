#include "engine/render/mesh.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr int SEGMENTS = 24;
constexpr int HEMISPHERE_RINGS = 8;

// A point of a profile turned around the Y axis: radius, height, the normal in the (radius,
// height) plane and the v texture coordinate.
struct ProfilePoint {
    float r, y, nr, ny, v;
};

void AddQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Turns each strip of profile points around Y; neighbouring points of a strip make quads.
void Lathe(MeshData& m, const std::vector<ProfilePoint>& strip) {
    uint32_t base = uint32_t(m.vertices.size());
    for (const ProfilePoint& p : strip)
        for (int j = 0; j <= SEGMENTS; ++j) {
            float a = 2 * math::PI * float(j) / SEGMENTS;
            float c = std::cos(a), s = std::sin(a);
            m.vertices.push_back({Vec3(p.r * c, p.y, p.r * s),
                                  glm::normalize(Vec3(p.nr * c, p.ny, p.nr * s)),
                                  Vec2(float(j) / SEGMENTS, p.v)});
        }
    const uint32_t row = SEGMENTS + 1;
    for (uint32_t i = 0; i + 1 < strip.size(); ++i)
        for (uint32_t j = 0; j < SEGMENTS; ++j) {
            uint32_t a = base + i * row + j;
            AddQuad(m, a, a + 1, a + row + 1, a + row);
        }
}

// Adds one rectangle spanned by `u` and `v` around `centre`.
void AddFace(MeshData& m, Vec3 centre, Vec3 u, Vec3 v, Vec3 normal) {
    uint32_t base = uint32_t(m.vertices.size());
    m.vertices.push_back({centre - u - v, normal, Vec2(0, 0)});
    m.vertices.push_back({centre + u - v, normal, Vec2(1, 0)});
    m.vertices.push_back({centre + u + v, normal, Vec2(1, 1)});
    m.vertices.push_back({centre - u + v, normal, Vec2(0, 1)});
    AddQuad(m, base, base + 1, base + 2, base + 3);
}

std::vector<ProfilePoint> Arc(float centreY, float fromDeg, float toDeg, int steps, float v0,
                              float v1) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / steps;
        float a = (fromDeg + (toDeg - fromDeg) * t) * math::DEG2RAD;
        out.push_back({0.5f * std::cos(a), centreY + 0.5f * std::sin(a), std::cos(a), std::sin(a),
                       v0 + (v1 - v0) * t});
    }
    return out;
}

MeshData Build(PrimitiveType type) {
    MeshData m;
    switch (type) {
    case PrimitiveType::Cube: {
        const Vec3 axes[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
        for (int a = 0; a < 3; ++a)
            for (float sign : {-1.f, 1.f}) {
                Vec3 n = axes[a] * sign;
                AddFace(m, n * 0.5f, axes[(a + 1) % 3] * 0.5f, axes[(a + 2) % 3] * 0.5f, n);
            }
        break;
    }
    case PrimitiveType::Sphere: Lathe(m, Arc(0, -90, 90, 2 * HEMISPHERE_RINGS, 0, 1)); break;
    case PrimitiveType::Capsule: {
        std::vector<ProfilePoint> strip = Arc(-0.5f, -90, 0, HEMISPHERE_RINGS, 0, 0.25f);
        std::vector<ProfilePoint> top = Arc(0.5f, 0, 90, HEMISPHERE_RINGS, 0.75f, 1);
        strip.insert(strip.end(), top.begin(), top.end());
        Lathe(m, strip);
        break;
    }
    case PrimitiveType::Cylinder:
        Lathe(m, {{0.5f, -1, 1, 0, 0}, {0.5f, 1, 1, 0, 1}});
        Lathe(m, {{0.5f, 1, 0, 1, 0}, {0, 1, 0, 1, 1}});
        Lathe(m, {{0, -1, 0, -1, 0}, {0.5f, -1, 0, -1, 1}});
        break;
    case PrimitiveType::Cone:
        // The side's normal leans up by the slope: the side rises 1 over a radius of 0.5.
        Lathe(m, {{0.5f, -0.5f, 1, 0.5f, 0}, {0, 0.5f, 1, 0.5f, 1}});
        Lathe(m, {{0, -0.5f, 0, -1, 0}, {0.5f, -0.5f, 0, -1, 1}});
        break;
    case PrimitiveType::Plane:
        AddFace(m, Vec3(0), Vec3(5, 0, 0), Vec3(0, 0, 5), Vec3(0, 1, 0));
        break;
    case PrimitiveType::Quad:
        AddFace(m, Vec3(0), Vec3(0.5f, 0, 0), Vec3(0, 0.5f, 0), Vec3(0, 0, -1));
        break;
    }
    return m;
}

// Orders every triangle counter-clockwise as seen from the side its vertex normals face (with
// X right and Y up on screen, that is a cross product against the normal), and measures bounds.
void Finish(MeshData& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& c = m.vertices[m.indices[i + 2]];
        Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) > 0)
            std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
    m.boundsMin = m.boundsMax = m.vertices.front().position;
    for (const MeshVertex& v : m.vertices) {
        m.boundsMin = glm::min(m.boundsMin, v.position);
        m.boundsMax = glm::max(m.boundsMax, v.position);
    }
}

} // namespace

const MeshData& PrimitiveMesh(PrimitiveType type) {
    static const std::array<MeshData, PRIMITIVE_TYPE_COUNT> meshes = [] {
        std::array<MeshData, PRIMITIVE_TYPE_COUNT> all;
        for (int i = 0; i < PRIMITIVE_TYPE_COUNT; ++i) {
            all[i] = Build(PrimitiveType(i));
            Finish(all[i]);
        }
        return all;
    }();
    return meshes[int(type)];
}

} // namespace engine
