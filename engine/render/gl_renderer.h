// GlRenderer: the GL backend. Draws a RenderFrame into its own multisampled framebuffer, resolves
// it into the window, and reads it back for screenshots. Created only while the platform has a
// GL context; its GL objects are released only in the context that made them.
#pragma once
#include "engine/render/gl_program.h"
#include "engine/render/image.h"
#include "engine/render/mesh.h"
#include "engine/render/render_frame.h"

#include <array>
#include <memory>
#include <string>

namespace engine {

struct RenderStats;

class GlRenderer {
public:
    // nullptr, with the reason in `error`, when the shaders or buffers cannot be made.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws into the frame target of `size` pixels; with toWindow also into the window.
    void Draw(const RenderFrame& frame, Vec2Int size, bool toWindow, RenderStats& stats);
    // The last frame drawn, rows from the top.
    Image ReadFrame();
    uint64_t Generation() const { return _generation; }

private:
    GlRenderer() = default;
    bool Init(std::string& error);
    void Release();
    bool EnsureTarget(Vec2Int size);
    void ReleaseTarget();
    void Resolve(bool toWindow);
    void Blit(unsigned from, unsigned to) const;
    void DrawMeshes(const RenderFrame& frame, RenderStats& stats);
    void DrawEffects(const RenderFrame& frame, RenderStats& stats);
    void DrawCanvases(const std::vector<PlacedCanvas>& canvases, RenderStats& stats);

    struct MeshBuffers {
        unsigned vao = 0, vertices = 0, indices = 0;
        int indexCount = 0;
    };
    struct CanvasRun {
        const Texture* texture;
        int first, count;
        size_t canvas; // index of its placed canvas
    };

    uint64_t _generation = 0;
    bool _gles = false;
    GlProgram _meshProgram, _effectProgram, _canvasProgram;
    std::array<MeshBuffers, PRIMITIVE_TYPE_COUNT> _meshes{};
    unsigned _instanceBuffer = 0;
    unsigned _effectVao = 0, _effectBuffer = 0;
    unsigned _canvasVao = 0, _canvasBuffer = 0;
    unsigned _white = 0;
    std::vector<Vertex2D> _canvasVertices;
    std::vector<CanvasRun> _canvasRuns;

    // Frame target: multisampled colour and depth, resolved into the window or a plain colour
    // buffer (which holds the last frame once _resolved).
    Vec2Int _size{0, 0};
    int _samples = 0;
    unsigned _msFramebuffer = 0, _msColor = 0, _msDepth = 0;
    unsigned _framebuffer = 0, _color = 0;
    bool _resolved = false;
};

} // namespace engine
