// RenderFrame: everything one frame draws, gathered on the CPU from the scene (FrameBuilder)
// and handed to the GL backend. Meshes are grouped into instanced draws: one group per run of
// instances that share mesh, shading and texture.
#pragma once
#include "engine/core/math.h"
#include "engine/render/canvas_draw.h"
#include "engine/render/mesh.h"

#include <cstdint>
#include <vector>

namespace engine {

class Texture;

enum class ShadeMode : int { Unlit = 0, Lit = 1, Blob = 2 };

struct MeshInstance {
    Mat4 model;
    Color color;
};

struct MeshDrawGroup {
    PrimitiveType mesh;
    ShadeMode mode;
    const Texture* texture; // nullptr: white
    bool blended;           // transparent meshes and blobs: blending on, depth writes off
    bool front;             // under a DrawInFront: in front of the rest of the scene
    uint32_t firstInstance;
    uint32_t instanceCount;
};

struct EffectVertex {
    Vec3 position;
    Vec2 uv; // (0.5, 0.5) for solid ribbons; corners for round particles
    Color color;
};

struct SceneLighting {
    Vec3 toLight{0, 1, 0}; // unit direction towards the light
    Vec3 lightColor{1};    // colour times intensity
    Vec3 ambient{0.4f};
};

// A canvas placed for drawing: screen lists get the screen matrix, world lists their placement.
struct PlacedCanvas {
    const CanvasDrawList* list;
    Mat4 matrix;           // canvas units -> clip space
    size_t firstBatch = 0; // the batches before it are hidden (FrameBuilder: a screen cover)
};

struct RenderFrame {
    bool hasCamera = false;
    Mat4 viewProjection{1};
    Color clearColor{0, 0, 0, 1};
    SceneLighting lighting;
    std::vector<MeshInstance> instances;
    std::vector<MeshDrawGroup> groups;         // in drawing order: opaque, blobs, transparent
    std::vector<EffectVertex> effects;         // triangles: the scene's, then those in front
    size_t firstFrontEffect = 0;               // where the effects in front begin
    std::vector<PlacedCanvas> worldCanvases;   // back to front
    std::vector<PlacedCanvas> overlayCanvases; // world-space over the scene, back to front
    std::vector<PlacedCanvas> screenCanvases;  // by sort order
    int meshCount = 0;

    // Drawing in front is done with depth ranges: the scene's depths are kept behind this
    // value, the front's in front of it, so every later pass still tests depth correctly.
    static constexpr float FRONT_DEPTH = 0.05f;

    void Clear();
};

} // namespace engine
