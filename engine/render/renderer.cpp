/*
 * Draws a world once per Render phase: the hook added in the constructor calls DrawFrame, which
 * has the builder gather the joined components and submitted canvases into _frame and passes that
 * to the GL backend. Gl() stands before drawing and capture, giving null when headless or after a
 * failed start. Screenshots go through CaptureFrame, which reads back what was drawn last.
 */
#include "engine/render/renderer.h"

#include "engine/core/hook_order.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/draw_in_front.h"
#include "engine/render/gl_renderer.h"

namespace engine {

Renderer::Renderer(World& world) : _world(world) {
    // Effects and trails join when enabled, many at once in a fight: room made here, not at
    // the fight's first new peak.
    _particles.reserve(EFFECT_ROOM);
    _trails.reserve(EFFECT_ROOM);
    _hook = world.AddHook(
        Phase::Render, [this] { DrawFrame(); }, hook_order::RENDER_FRAME);
}

Renderer::~Renderer() { _world.RemoveHook(_hook); }

bool Renderer::IsDrawing() const { return Platform::Instance().HasGL() && !_glFailed; }

void Renderer::Add(DrawInFront* f) { _frontRoots.push_back(&f->transform()); }
void Renderer::Remove(DrawInFront* f) { std::erase(_frontRoots, &f->transform()); }

bool Renderer::InFront(const Transform& t) const {
    if (_frontRoots.empty()) return false;
    for (const Transform* at = &t; at; at = at->Parent())
        for (const Transform* root : _frontRoots)
            if (at == root) return true;
    return false;
}

void Renderer::SubmitCanvas(CanvasDrawList list) {
    NextCanvas() = std::move(list);
    SubmitNextCanvas();
}

// Without a SubmitNextCanvas in between, a second call clears and returns the same list. Once one
// is submitted, the next call may grow _canvases and move the lists, so don't keep the reference.
CanvasDrawList& Renderer::NextCanvas() {
    if (_submitted == _canvases.size()) _canvases.emplace_back();
    CanvasDrawList& list = _canvases[_submitted];
    list.Clear();
    return list;
}

GlRenderer* Renderer::Gl() {
    const Platform& platform = Platform::Instance();
    if (!platform.HasGL() || _glFailed) return nullptr;
    // A new context generation makes the old backend's GL objects useless, so it is built again.
    if (_gl && _gl->Generation() == platform.ContextGeneration()) return _gl.get();
    std::string error;
    _gl = GlRenderer::Create(error);
    if (!_gl) {
        _glFailed = true;
        Log::Error("renderer: {}; nothing will be drawn", error);
    }
    // The new backend has drawn nothing yet, so CaptureFrame must draw before it reads.
    _drewFrame = false;
    return _gl.get();
}

void Renderer::DrawFrame() {
    _stats = RenderStats{};
    if (GlRenderer* gl = Gl()) {
        const Platform& platform = Platform::Instance();
        Vec2Int size = platform.DrawableSize();
        _builder.Build(*this, SubmittedCanvases(), Vec2(size.x, size.y), _frame);
        gl->Draw(_frame, size, !platform.IsOffscreen(), _stats);
        _stats.meshes = _frame.meshCount;
        _frame.Clear(); // it points into this frame's canvases
        _drewFrame = true;
    }
    // Reset without GL too, or headless submissions would pile up frame after frame.
    _submitted = 0;
}

Image Renderer::CaptureFrame() {
    GlRenderer* gl = Gl();
    if (!gl) return Image{};
    // This uses up the canvases submitted so far; a later DrawFrame won't show them again.
    if (!_drewFrame) DrawFrame();
    return gl->ReadFrame();
}

bool Renderer::Screenshot(const std::string& path) {
    std::string error;
    if (Screenshot(path, error)) return true;
    Log::Error("screenshot {}", error);
    return false;
}

bool Renderer::Screenshot(const std::string& path, std::string& error) {
    Image image = CaptureFrame();
    if (image.Empty()) {
        error = path + ": there is no GL renderer (headless); start the platform offscreen instead";
        return false;
    }
    if (!WritePng(image, path, error)) return false;
    Log::Info("screenshot written to {} ({}x{})", path, image.width, image.height);
    return true;
}

} // namespace engine
