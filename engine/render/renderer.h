// Renderer: the per-world rendering service. It keeps the scene's cameras, lights, mesh
// renderers and effects, and in the Render phase draws the main camera's view (opaque meshes,
// blob shadows, transparent meshes back to front, particles and trails, world-space canvases) and
// then the screen canvases the UI submitted. With no GL context it is the null renderer: it
// keeps the bookkeeping and draws nothing.
#pragma once
#include "engine/core/world.h"
#include "engine/render/canvas_draw.h"
#include "engine/render/frame_builder.h"
#include "engine/render/image.h"
#include "engine/render/render_frame.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Camera;
class DrawInFront;
class Light;
class MeshRenderer;
class ParticleBurst;
class Trail;
class GlRenderer;

struct RenderStats {
    int drawCalls = 0;
    int meshes = 0; // mesh renderers drawn
    int triangles = 0;
};

class Renderer final : public Service {
public:
    explicit Renderer(World& world);
    ~Renderer() override;
    static Renderer& Of(World& world) { return world.GetService<Renderer>(); }
    World& GetWorld() const { return _world; }

    // A GL context exists, so submitted canvases and effects are drawn (false headless: the UI
    // can skip building draw lists).
    bool IsDrawing() const;

    // Adds a canvas to this frame; lists are dropped after the frame is drawn.
    void SubmitCanvas(CanvasDrawList list);
    // A cleared list to fill and then submit with SubmitNextCanvas (or leave, to drop it): its
    // storage is an earlier frame's, so canvases drawn every frame do not allocate.
    CanvasDrawList& NextCanvas();
    void SubmitNextCanvas() { ++_submitted; }
    std::span<const CanvasDrawList> SubmittedCanvases() const {
        return {_canvases.data(), _submitted};
    }

    // Draws the current scene now (what the Render hook does).
    void DrawFrame();
    // The last drawn frame (drawing one first if none was), rows from the top; empty headless.
    Image CaptureFrame();
    // Writes the last drawn frame as a PNG; false on failure, with an error naming the file
    // (logged, or handed back as "FILE: why").
    bool Screenshot(const std::string& path);
    bool Screenshot(const std::string& path, std::string& error);

    const RenderStats& LastStats() const { return _stats; }

    // Bookkeeping for the components (they add themselves when enabled).
    void Add(Camera* c) { _cameras.push_back(c); }
    void Remove(Camera* c) { std::erase(_cameras, c); }
    void Add(Light* l) { _lights.push_back(l); }
    void Remove(Light* l) { std::erase(_lights, l); }
    void Add(MeshRenderer* m) { _meshes.push_back(m); }
    void Remove(MeshRenderer* m) { std::erase(_meshes, m); }
    void Add(ParticleBurst* p) { _particles.push_back(p); }
    void Remove(ParticleBurst* p) { std::erase(_particles, p); }
    void Add(Trail* t) { _trails.push_back(t); }
    void Remove(Trail* t) { std::erase(_trails, t); }
    void Add(DrawInFront* f);
    void Remove(DrawInFront* f);
    // Whether the transform is at or under an enabled DrawInFront.
    bool InFront(const Transform& t) const;
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    const std::vector<Light*>& Lights() const { return _lights; }
    const std::vector<MeshRenderer*>& Meshes() const { return _meshes; }
    const std::vector<ParticleBurst*>& Particles() const { return _particles; }
    const std::vector<Trail*>& Trails() const { return _trails; }

private:
    static constexpr size_t EFFECT_ROOM = 128;
    GlRenderer* Gl();

    World& _world;
    World::HookId _hook = 0;
    std::unique_ptr<GlRenderer> _gl;
    bool _glFailed = false; // reported once; the renderer stays null
    FrameBuilder _builder;
    RenderFrame _frame;
    std::vector<CanvasDrawList> _canvases; // the first _submitted are this frame's
    size_t _submitted = 0;
    std::vector<Camera*> _cameras;
    std::vector<Light*> _lights;
    std::vector<MeshRenderer*> _meshes;
    std::vector<ParticleBurst*> _particles;
    std::vector<Trail*> _trails;
    std::vector<const Transform*> _frontRoots;
    RenderStats _stats;
    bool _drewFrame = false;
};

// For the render components: join their world's renderer when enabled, leave it when disabled.
template <class T>
void JoinRenderer(T* component) {
    Renderer::Of(component->gameObject().GetWorld()).Add(component);
}
template <class T>
void LeaveRenderer(T* component) {
    if (auto* r = component->gameObject().GetWorld().template FindService<Renderer>())
        r->Remove(component);
}

} // namespace engine
