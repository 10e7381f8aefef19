/*
 * Checks the built-in primitive meshes as plain vertex and index data, with no renderer or GL
 * involved. One table gives the expected bounds of each shape and whether it is solid, and two
 * tests walk through it: the first checks sizes, index ranges and unit normals, the second the
 * winding of the triangles. A last test pins down which way the flat shapes face. A new primitive
 * is covered by the first two once it has a row in the table.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct PrimitiveCase {
    PrimitiveType type;
    const char* name;
    Vec3 boundsMin, boundsMax;
    bool closed; // a convex solid around the origin
};

const PrimitiveCase PRIMITIVES[] = {
    {PrimitiveType::Cube, "Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveType::Sphere, "Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveType::Capsule, "Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {PrimitiveType::Cylinder, "Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {PrimitiveType::Cone, "Cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveType::Plane, "Plane", {-5, 0, -5}, {5, 0, 5}, false},
    {PrimitiveType::Quad, "Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
};

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(PrimitiveMeshTest, SizesMatchTheirDocumentedBounds) {
    for (const PrimitiveCase& c : PRIMITIVES) {
        SCOPED_TRACE(c.name);
        const MeshData& m = PrimitiveMesh(c.type);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ExpectNear(m.boundsMin, c.boundsMin);
        ExpectNear(m.boundsMax, c.boundsMax);
        // The fatal assertion stops at the first bad index, as an index equal to the vertex count
        // is already out of range.
        for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        for (const MeshVertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
    }
}

// Front faces are counter-clockwise on a screen with X right and Y up. In these left-handed
// coordinates that makes each triangle's cross product point into the solid; culling back
// faces would otherwise hide the outside.
TEST(PrimitiveMeshTest, TrianglesFaceOutwards) {
    for (const PrimitiveCase& c : PRIMITIVES) {
        SCOPED_TRACE(c.name);
        const MeshData& m = PrimitiveMesh(c.type);
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex& a = m.vertices[m.indices[i]];
            const MeshVertex& b = m.vertices[m.indices[i + 1]];
            const MeshVertex& d = m.vertices[m.indices[i + 2]];
            Vec3 cross = glm::cross(b.position - a.position, d.position - a.position);
            if (glm::length(cross) < 1e-7f) continue; // the poles' degenerate triangles
            // For a solid around the origin, the triangle's centre is itself a direction pointing
            // outwards. That fails for the flat shapes, which pass through the origin: their
            // centres lie in the surface and the dot product would be 0, so the stored normal is
            // used instead.
            Vec3 outward = c.closed ? (a.position + b.position + d.position) / 3.f : a.normal;
            // For the quad, whose normal is (0, 0, -1), the cross product must therefore point
            // along +Z. Swapping two indices of a triangle flips the sign and fails here.
            ASSERT_LT(glm::dot(cross, outward), 0) << "triangle " << i / 3;
        }
    }
}

TEST(PrimitiveMeshTest, QuadFacesACameraLookingAlongZ) {
    const MeshData& quad = PrimitiveMesh(PrimitiveType::Quad);
    // A camera looking along +Z sees a surface only if its normal points back along -Z. The plane,
    // by contrast, lies flat and faces up.
    for (const MeshVertex& v : quad.vertices) EXPECT_EQ(v.normal, Vec3(0, 0, -1));
    const MeshData& plane = PrimitiveMesh(PrimitiveType::Plane);
    for (const MeshVertex& v : plane.vertices) EXPECT_EQ(v.normal, Vec3(0, 1, 0));
}

} // namespace
} // namespace engine
