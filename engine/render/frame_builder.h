// FrameBuilder: gathers a RenderFrame from a world's renderer bookkeeping (no GL involved, so
// batching can be checked headless). Its buffers are kept between frames.
#pragma once
#include "engine/render/render_frame.h"

#include <span>

namespace engine {

class Camera;
class Renderer;
class Trail;

class FrameBuilder {
public:
    // `screen` is the target size in pixels.
    void Build(const Renderer& renderer, std::span<const CanvasDrawList> canvases, Vec2 screen,
               RenderFrame& out);

private:
    struct Keyed {
        PrimitiveType mesh;
        ShadeMode mode;
        const Texture* texture;
        float depth;       // along the view direction
        uint32_t instance; // into _staged
        bool front;
    };
    void AddMeshes(const Renderer& renderer, const Camera& camera, RenderFrame& out);
    void AddBlobs(const Renderer& renderer, float planeHeight, float strength, RenderFrame& out);
    void AddEffects(const Renderer& renderer, const Camera& camera, RenderFrame& out);
    void AddCanvases(std::span<const CanvasDrawList> canvases, const Camera* camera, Vec2 screen,
                     RenderFrame& out);
    void EmitGroups(std::vector<Keyed>& items, bool blended, RenderFrame& out);
    static void DropHidden(RenderFrame& out);
    void AddRibbon(const Trail& trail, Vec3 eye, std::vector<EffectVertex>& out);

    std::vector<Keyed> _opaque, _blended;
    std::vector<MeshInstance> _staged;
    std::vector<EffectVertex> _frontEffects;
    struct TrailPoint {
        Vec3 position;
        float age; // 0 at the head, 1 when faded
    };
    std::vector<TrailPoint> _trail;
};

} // namespace engine
