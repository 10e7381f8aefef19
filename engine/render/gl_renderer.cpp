/*
 * Turns a RenderFrame into pixels: streams its instances and vertices into GL buffers, draws them
 * into an offscreen target, then blits that to the window or to a plain buffer that can be read
 * back. Init builds the programs, vertex arrays and buffers that the draw methods rely on. Draw
 * sizes the target and goes from meshes to effects to canvases. Depth range, blending and culling
 * are GL state that carries over from one step to the next, so a step that changes them must leave
 * what its successor expects. ReadFrame works from what the last Draw left in the target.
 */
#include "engine/render/gl_renderer.h"

#include "engine/core/log.h"
#include "engine/platform/gl_api.h"
#include "engine/platform/platform.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <tuple>

namespace engine {
using namespace gl;
namespace {

// Upper limit only: Init lowers it to what the driver supports.
constexpr int MAX_SAMPLES = 4;

// Records one float attribute in the bound vertex array. GL also captures the buffer bound to
// GL_ARRAY_BUFFER at this moment, so both must be bound before the call.
void FloatAttribute(unsigned index, int size, size_t stride, size_t offset,
                    bool perInstance = false) {
    glEnableVertexAttribArray(index);
    // GL takes the offset into the bound buffer as a pointer.
    glVertexAttribPointer(
        index, size, GL_FLOAT, GL_FALSE, GLsizei(stride),
        reinterpret_cast<const void*>(offset)); // NOLINT(performance-no-int-to-ptr)
    // Divisor 1 advances the attribute once per instance, 0 once per vertex.
    glVertexAttribDivisor(index, perInstance ? 1 : 0);
}

// Streams `bytes` into `buffer`, letting the driver hand out fresh storage each time.
void Stream(unsigned buffer, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The buffer keeps its name when its storage is replaced, so vertex arrays that already point
    // at it stay valid.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STREAM_DRAW);
}

void SetBlending(bool on) {
    if (on) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that blending over an opaque pixel leaves it opaque: source
        // alpha 0.5 over 1 gives 0.5 + 1 x 0.5 = 1, where GL_SRC_ALPHA for both would give 0.25 +
        // 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    // Blended triangles are still depth tested but write no depth, so they cannot hide what is
    // drawn after them.
    glDepthMask(on ? GL_FALSE : GL_TRUE);
}

void SetCulling(bool on) {
    if (on)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

// What is drawn in front keeps the near end of the depth buffer to itself.
void SetDepthRange(bool front) {
    if (front)
        glDepthRange(0.0, RenderFrame::FRONT_DEPTH);
    else
        glDepthRange(RenderFrame::FRONT_DEPTH, 1.0);
}

} // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    // On failure the unique_ptr destroys the half-made renderer, and its destructor may call
    // Release a second time. That works because Release zeroes the buffer, array and texture
    // names, and GL's delete calls ignore 0.
    if (!r->Init(error)) return nullptr;
    return r;
}

GlRenderer::~GlRenderer() {
    const Platform& platform = Platform::Instance();
    // GL names mean something only in the context that made them. In a newer context the same
    // numbers could belong to other objects, which Release would then delete.
    if (platform.HasGL() && platform.ContextGeneration() == _generation) Release();
}

bool GlRenderer::Init(std::string& error) {
    const Platform& platform = Platform::Instance();
    // Recorded before anything is created, because the destructor compares it to decide whether it
    // may delete.
    _generation = platform.ContextGeneration();
    _gles = platform.IsGLES();
    // The chain stops at the first program that fails, so the error text is from that one, and
    // Release drops those already built.
    if (!_meshProgram.Build("mesh", shaders::MESH_VERTEX, shaders::MESH_FRAGMENT, _gles, error) ||
        !_effectProgram.Build("effect", shaders::EFFECT_VERTEX, shaders::EFFECT_FRAGMENT, _gles,
                              error) ||
        !_canvasProgram.Build("canvas", shaders::CANVAS_VERTEX, shaders::CANVAS_FRAGMENT, _gles,
                              error)) {
        Release();
        return false;
    }

    glGenBuffers(1, &_instanceBuffer);
    for (int i = 0; i < PRIMITIVE_TYPE_COUNT; ++i) {
        const MeshData& data = PrimitiveMesh(PrimitiveType(i));
        MeshBuffers& m = _meshes[i];
        glGenVertexArrays(1, &m.vao);
        // The vertex array remembers the attribute setup below, so drawing a mesh only has to bind
        // it. Locations 3 to 7, the instance data, are left to DrawMeshes because their offsets
        // change with each group.
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
        FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
        FloatAttribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
        glGenBuffers(1, &m.indices);
        // The index buffer binding is part of the vertex array, so it must be made while m.vao is
        // bound. DrawMeshes relies on this and never binds the indices itself.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = int(data.indices.size());
    }

    glGenVertexArrays(1, &_effectVao);
    glBindVertexArray(_effectVao);
    glGenBuffers(1, &_effectBuffer);
    // The buffer has no storage yet. The attributes only need its name and offsets, and
    // DrawEffects fills it before drawing.
    glBindBuffer(GL_ARRAY_BUFFER, _effectBuffer);
    FloatAttribute(0, 3, sizeof(EffectVertex), offsetof(EffectVertex, position));
    FloatAttribute(1, 2, sizeof(EffectVertex), offsetof(EffectVertex, uv));
    FloatAttribute(2, 4, sizeof(EffectVertex), offsetof(EffectVertex, color));

    glGenVertexArrays(1, &_canvasVao);
    glBindVertexArray(_canvasVao);
    glGenBuffers(1, &_canvasBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _canvasBuffer);
    FloatAttribute(0, 2, sizeof(Vertex2D), offsetof(Vertex2D, position));
    FloatAttribute(1, 2, sizeof(Vertex2D), offsetof(Vertex2D, uv));
    FloatAttribute(2, 4, sizeof(Vertex2D), offsetof(Vertex2D, color));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    // Draws without a texture bind this single white texel, so the shaders' texture times colour
    // leaves the colour unchanged and needs no untextured variant.
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A driver limit of 8 gives 4 samples, a limit of 2 gives 2, and 0 means a target without
    // multisampling.
    _samples = std::clamp(int(maxSamples), 0, MAX_SAMPLES);
    // GL holds an error flag until it is read, so one check here covers the object creation above.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while creating the renderer's buffers";
        Release();
        return false;
    }
    return true;
}

// Needs the creating context to be current. It also serves a partly finished Init: names never
// generated are still 0, which GL skips.
void GlRenderer::Release() {
    ReleaseTarget();
    _meshProgram.Release();
    _effectProgram.Release();
    _canvasProgram.Release();
    for (MeshBuffers& m : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
        m = MeshBuffers{};
    }
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteVertexArrays(1, &_effectVao);
    glDeleteBuffers(1, &_effectBuffer);
    glDeleteVertexArrays(1, &_canvasVao);
    glDeleteBuffers(1, &_canvasBuffer);
    glDeleteTextures(1, &_white);
    _instanceBuffer = _effectVao = _effectBuffer = _canvasVao = _canvasBuffer = _white = 0;
}

bool GlRenderer::EnsureTarget(Vec2Int size) {
    // A failed attempt leaves _size at zero, so the next Draw with a real size tries again.
    if (size == _size && _framebuffer) return true;
    // Must come before _size is set, since ReleaseTarget resets it.
    ReleaseTarget();
    _size = size;
    glGenRenderbuffers(1, &_msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, _msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &_msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _msDepth);
    // Colour and depth must have the same sample count, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    glGenFramebuffers(1, &_msFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _msFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _msDepth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    // Zero samples makes an ordinary renderbuffer. ReadFrame needs one because glReadPixels cannot
    // read a multisampled framebuffer.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, size.x, size.y);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Error("renderer: cannot make a {}x{} frame target with {} samples", size.x, size.y,
                   _samples);
        ReleaseTarget();
    }
    return ok;
}

void GlRenderer::ReleaseTarget() {
    glDeleteFramebuffers(1, &_msFramebuffer);
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteRenderbuffers(1, &_msColor);
    glDeleteRenderbuffers(1, &_msDepth);
    glDeleteRenderbuffers(1, &_color);
    _msFramebuffer = _framebuffer = _msColor = _msDepth = _color = 0;
    _size = {0, 0};
    // The plain buffer is gone, so it no longer holds a frame.
    _resolved = false;
}

void GlRenderer::Draw(const RenderFrame& frame, Vec2Int size, bool toWindow, RenderStats& stats) {
    // An empty size returns before EnsureTarget, so the previous target and its frame stay
    // available to ReadFrame.
    if (size.x <= 0 || size.y <= 0 || !EnsureTarget(size)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, _msFramebuffer);
    glViewport(0, 0, size.x, size.y);
    // glClear obeys the depth mask. With depth writes off, the old depth values would survive and
    // reject new geometry.
    glDepthMask(GL_TRUE);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);

    // Without a camera the world parts are skipped, but the overlay and screen canvases are still
    // drawn.
    if (frame.hasCamera) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // DrawMeshes and DrawEffects return early when they have nothing to draw, so the range the
        // world canvases need is set here as well.
        SetDepthRange(false);
        // Opaque meshes come first because they write the depth that effects and world canvases
        // are tested against.
        DrawMeshes(frame, stats);
        DrawEffects(frame, stats);
        DrawCanvases(frame.worldCanvases, stats);
    }
    // From here on order alone decides what is on top: screen canvases cover overlay canvases, and
    // both cover the world.
    glDisable(GL_DEPTH_TEST);
    glDepthRange(0.0, 1.0);
    DrawCanvases(frame.overlayCanvases, stats);
    DrawCanvases(frame.screenCanvases, stats);
    SetBlending(false);
    glBindVertexArray(0);

    Resolve(toWindow);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (GLenum e = glGetError(); e != GL_NO_ERROR)
        Log::Warning("renderer: GL error {} during the frame", e);
}

void GlRenderer::DrawMeshes(const RenderFrame& frame, RenderStats& stats) {
    if (frame.groups.empty()) return;
    // The instances of all groups go up in one upload, and each group then draws its own slice.
    Stream(_instanceBuffer, frame.instances.data(), frame.instances.size() * sizeof(MeshInstance));
    _meshProgram.Use();
    glUniformMatrix4fv(_meshProgram.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(frame.viewProjection));
    glUniform3fv(_meshProgram.Uniform("uToLight"), 1, glm::value_ptr(frame.lighting.toLight));
    glUniform3fv(_meshProgram.Uniform("uLightColor"), 1, glm::value_ptr(frame.lighting.lightColor));
    glUniform3fv(_meshProgram.Uniform("uAmbient"), 1, glm::value_ptr(frame.lighting.ambient));
    glUniform1i(_meshProgram.Uniform("uTexture"), 0);
    const int modeUniform = _meshProgram.Uniform("uMode");
    glCullFace(GL_BACK);
    for (const MeshDrawGroup& g : frame.groups) {
        const MeshBuffers& m = _meshes[int(g.mesh)];
        // Groups are drawn in the order given, and each sets its full state, so none depends on
        // the group before it.
        SetDepthRange(g.front);
        SetBlending(g.blended);
        SetCulling(g.mode != ShadeMode::Blob); // blobs are flat quads: both sides
        glUniform1i(modeUniform, int(g.mode));
        glBindTexture(GL_TEXTURE_2D, g.texture ? g.texture->GlHandle() : _white);
        glBindVertexArray(m.vao);
        // Binding a vertex array does not restore GL_ARRAY_BUFFER, and the attribute calls below
        // capture whatever is bound there.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        // The group's slice of the instance buffer: model matrix columns, then colour.
        size_t base = size_t(g.firstInstance) * sizeof(MeshInstance);
        // glDrawElementsInstanced has no parameter for a first instance, so the attribute offsets
        // are moved instead. A group with firstInstance 10 starts 10 x sizeof(MeshInstance) bytes
        // in.
        size_t model = base + offsetof(MeshInstance, model);
        // A matrix attribute takes one location per column: 3 to 6 here, with the colour at 7.
        for (unsigned column = 0; column < 4; ++column)
            FloatAttribute(3 + column, 4, sizeof(MeshInstance), model + column * sizeof(Vec4),
                           true);
        FloatAttribute(7, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, color), true);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(g.instanceCount));
        ++stats.drawCalls;
        // For example, 36 indices drawn for 10 instances count as 12 x 10 = 120 triangles.
        stats.triangles += m.indexCount / 3 * int(g.instanceCount);
    }
    // Effects and canvases do not set culling themselves and are drawn from both sides, so it must
    // be off when this returns.
    SetCulling(false);
    SetDepthRange(false);
}

void GlRenderer::DrawEffects(const RenderFrame& frame, RenderStats& stats) {
    if (frame.effects.empty()) return;
    Stream(_effectBuffer, frame.effects.data(), frame.effects.size() * sizeof(EffectVertex));
    _effectProgram.Use();
    glUniformMatrix4fv(_effectProgram.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(frame.viewProjection));
    SetBlending(true);
    glBindVertexArray(_effectVao);
    // Effects for the front must sit together at the end of the list. With 30 vertices and
    // firstFrontEffect 18, the first draw covers 0 to 17 (6 triangles) and the second 18 to 29 (4
    // triangles).
    const size_t front = frame.firstFrontEffect, all = frame.effects.size();
    for (auto [first, end, inFront] : {std::tuple{size_t(0), front, false}, {front, all, true}}) {
        if (first == end) continue;
        SetDepthRange(inFront);
        glDrawArrays(GL_TRIANGLES, GLint(first), GLsizei(end - first));
        ++stats.drawCalls;
        stats.triangles += int((end - first) / 3);
    }
    // The world canvases are drawn next and belong in the ordinary depth range.
    SetDepthRange(false);
}

// All canvases' vertices go up in one buffer; each run of batches with one texture is one draw.
void GlRenderer::DrawCanvases(const std::vector<PlacedCanvas>& canvases, RenderStats& stats) {
    // Clearing keeps the capacity, so later calls can reuse the memory.
    _canvasVertices.clear();
    _canvasRuns.clear();
    for (size_t c = 0; c < canvases.size(); ++c) {
        const auto& batches = canvases[c].list->batches;
        for (size_t i = canvases[c].firstBatch; i < batches.size(); ++i) {
            const DrawBatch2D& b = batches[i];
            // Drops an incomplete last triangle: 7 vertices become 6. A stray vertex would shift
            // the triangles of any batch merged after it into the same run.
            int count = int(b.vertices.size() - b.vertices.size() % 3);
            if (count == 0) continue;
            int first = int(_canvasVertices.size());
            _canvasVertices.insert(_canvasVertices.end(), b.vertices.begin(),
                                   b.vertices.begin() + count);
            CanvasRun* last = _canvasRuns.empty() ? nullptr : &_canvasRuns.back();
            // Only neighbours merge, so the drawing order is kept: textures A, A, B, A on one
            // canvas make three runs. A change of canvas starts a new run because the matrix
            // differs.
            if (last && last->canvas == c && last->texture == b.texture)
                last->count += count;
            else
                _canvasRuns.push_back({b.texture, first, count, c});
        }
    }
    if (_canvasRuns.empty()) return;
    Stream(_canvasBuffer, _canvasVertices.data(), _canvasVertices.size() * sizeof(Vertex2D));

    _canvasProgram.Use();
    glUniform1i(_canvasProgram.Uniform("uTexture"), 0);
    const int matrixUniform = _canvasProgram.Uniform("uMatrix");
    SetBlending(true);
    glBindVertexArray(_canvasVao);
    // One past the last index matches no canvas, so the first run always uploads its matrix.
    size_t matrixOf = canvases.size();
    for (const CanvasRun& run : _canvasRuns) {
        if (run.canvas != matrixOf) {
            matrixOf = run.canvas;
            glUniformMatrix4fv(matrixUniform, 1, GL_FALSE,
                               glm::value_ptr(canvases[matrixOf].matrix));
        }
        glBindTexture(GL_TEXTURE_2D, run.texture ? run.texture->GlHandle() : _white);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        ++stats.drawCalls;
        stats.triangles += run.count / 3;
    }
}

// Each blit is a full-screen pass (and, on a software driver, a shader compiled on the first
// frame), so a frame for the window is resolved straight into it; the plain colour buffer is
// filled only when a frame is read. OpenGL ES resolves only between identical formats, which
// the window's need not be, so there the resolve goes through the plain buffer.
void GlRenderer::Resolve(bool toWindow) {
    const bool direct = toWindow && !_gles;
    // Framebuffer 0 is the window.
    Blit(_msFramebuffer, direct ? 0 : _framebuffer);
    if (toWindow && !direct) Blit(_framebuffer, 0);
    // A direct resolve bypasses the plain buffer, which is then out of date until ReadFrame fills
    // it.
    _resolved = !direct;
}

void GlRenderer::Blit(unsigned from, unsigned to) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // Source and destination rectangles are identical, as a multisample resolve does not scale.
    // The framebuffer bindings stay changed, and restoring them is left to the callers.
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

Image GlRenderer::ReadFrame() {
    Image image;
    // With no target, because nothing was drawn or its creation failed, the result is an empty
    // image.
    if (!_framebuffer) return image;
    if (!_resolved) {
        // The multisampled target still holds the last frame until the next one is drawn.
        Blit(_msFramebuffer, _framebuffer);
        _resolved = true;
    }
    image.width = _size.x;
    image.height = _size.y;
    // Widening the first factor makes the whole product size_t, so a large frame does not overflow
    // int.
    image.rgba.resize(size_t(_size.x) * _size.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _size.x, _size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run bottom-up; images run top-down. The frame is opaque.
    const size_t row = size_t(_size.x) * 4;
    // Swaps rows from both ends towards the middle: with 4 rows, 0 with 3 and then 1 with 2. With
    // an odd height the middle row is already in place.
    for (int y = 0; y < _size.y / 2; ++y)
        std::swap_ranges(image.rgba.begin() + y * row, image.rgba.begin() + (y + 1) * row,
                         image.rgba.end() - (y + 1) * row);
    // Meshes drawn without blending write their own alpha into the target, so it is overwritten
    // here.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

} // namespace engine
