/*
 * Turns the renderer's registered objects and the interface's canvas lists into one RenderFrame of
 * instance groups, effect triangles and placed canvases. Build runs the steps in a fixed order:
 * the camera's matrices first, then meshes with their ground discs, effects and canvases, and last
 * the removal of what a full-screen cover hides. Meshes are staged and sorted through small keys
 * before they are copied out, so a group is a run of neighbouring instances. The staging lists are
 * members refilled on every call, so one builder cannot serve two Build calls at once.
 */
#include "engine/render/frame_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_cover.h"
#include "engine/render/trail.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// The first light in the renderer's list lights the whole scene; callers turn nullptr into
// DefaultLight.
const Light* SceneLight(const Renderer& renderer) {
    return renderer.Lights().empty() ? nullptr : renderer.Lights().front();
}

// A light's default values stand in when the scene has none, shining from above, behind and
// left of a camera looking along +Z.
const Light& DefaultLight() {
    static const Light defaults;
    return defaults;
}

SceneLighting Lighting(const Light* light) {
    const Light& source = light ? *light : DefaultLight();
    // The default light belongs to no object, so its direction comes from fixed angles and its
    // transform is never asked for.
    Vec3 forward = light ? light->transform().Forward() : math::Euler(50, 30, 0) * Vec3(0, 0, 1);
    Color c = source.GetColor(), a = source.AmbientColor();
    SceneLighting l;
    l.toLight = -glm::normalize(forward);
    l.lightColor = Vec3(c.r, c.g, c.b) * source.Intensity();
    l.ambient = Vec3(a.r, a.g, a.b);
    return l;
}

// Transform and colour are left out because they vary per instance. The blended flag needs no
// test, since EmitGroups compares only with groups made in the same call.
bool SameBatch(const auto& k, const MeshDrawGroup& g) {
    return g.mesh == k.mesh && g.mode == k.mode && g.texture == k.texture && g.front == k.front;
}

// Two triangles: a-b-c and a-c-d.
void PushQuad(std::vector<EffectVertex>& out, const EffectVertex& a, const EffectVertex& b,
              const EffectVertex& c, const EffectVertex& d) {
    // The corners must go round the edge of the quad; a and c become the shared diagonal.
    out.insert(out.end(), {a, b, c, a, c, d});
}

} // namespace

// The clear colour and view-projection are not reset, so they mean something only while hasCamera
// is true. Lighting is rewritten by every Build.
void RenderFrame::Clear() {
    hasCamera = false;
    instances.clear();
    groups.clear();
    effects.clear();
    firstFrontEffect = 0;
    worldCanvases.clear();
    overlayCanvases.clear();
    screenCanvases.clear();
    meshCount = 0;
}

// The frame keeps pointers into `canvases`, so the lists must stay in place as long as `out` is
// used. Without a camera only lighting and screen canvases are filled in.
void FrameBuilder::Build(const Renderer& renderer, std::span<const CanvasDrawList> canvases,
                         Vec2 screen, RenderFrame& out) {
    out.Clear();
    const Camera* camera = Camera::Main(renderer.GetWorld());
    out.lighting = Lighting(SceneLight(renderer));
    if (camera) {
        out.hasCamera = true;
        out.clearColor = camera->BackgroundColor();
        out.viewProjection = camera->ProjectionMatrix(screen.x / screen.y) * camera->ViewMatrix();
        AddMeshes(renderer, *camera, out);
        AddEffects(renderer, *camera, out);
    }
    AddCanvases(canvases, camera, screen, out);
    DropHidden(out);
}

// Under an opaque full-screen rectangle nothing shows: the scene, the world canvases and the
// screen canvases drawn before it are left out (gathered all the same, so nothing else changes).
// A software driver spent 20 ms a frame on the interface under the splash screen.
void FrameBuilder::DropHidden(RenderFrame& out) {
    // Must run after AddCanvases has sorted the screen canvases, because the cover is given as a
    // position in that sorted list.
    std::optional<ScreenCover> cover = FindScreenCover(out.screenCanvases);
    if (!cover) return;
    out.instances.clear();
    out.groups.clear();
    out.effects.clear();
    out.firstFrontEffect = 0;
    out.worldCanvases.clear();
    out.overlayCanvases.clear();
    out.meshCount = 0;
    // The covering canvas itself stays and becomes the first one. With canvas 2 and batch 3, two
    // lists are erased and the third is left with firstBatch 3.
    out.screenCanvases.erase(out.screenCanvases.begin(),
                             out.screenCanvases.begin() + std::ptrdiff_t(cover->canvas));
    out.screenCanvases.front().firstBatch = cover->batch;
}

void FrameBuilder::AddMeshes(const Renderer& renderer, const Camera& camera, RenderFrame& out) {
    _staged.clear();
    _opaque.clear();
    _blended.clear();
    const Vec3 eye = camera.transform().Position();
    const Vec3 forward = camera.transform().Forward();
    for (const MeshRenderer* m : renderer.Meshes()) {
        const Material& material = m->GetMaterial();
        const Mat4& model = m->transform().LocalToWorld();
        // The key carries this index, so sorting moves only keys while matrices and colours stay
        // put; for blended meshes it also settles ties.
        uint32_t index = uint32_t(_staged.size());
        _staged.push_back({model, material.color});
        ShadeMode mode = material.lit ? ShadeMode::Lit : ShadeMode::Unlit;
        // Distance along the view direction to the object's origin, not in a straight line: an
        // origin 5 ahead and 3 to the side has depth 5. It is negative behind the camera.
        float depth = glm::dot(Vec3(model[3]) - eye, forward);
        Keyed k{m->Mesh(), mode,  material.texture.Get(),
                depth,     index, renderer.InFront(m->transform())};
        (material.transparent ? _blended : _opaque).push_back(k);
    }
    // Counted before AddBlobs runs, so the ground discs are not included.
    out.meshCount = int(_staged.size());

    std::sort(_opaque.begin(), _opaque.end(), [](const Keyed& a, const Keyed& b) {
        // Objects drawn in front go last. The other keys are the fields SameBatch compares, which
        // puts equal ones side by side and keeps the groups few. std::less gives unrelated texture
        // pointers a well-defined order.
        if (a.front != b.front) return b.front;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.mode != b.mode) return a.mode < b.mode;
        return std::less<const Texture*>()(a.texture, b.texture);
    });
    EmitGroups(_opaque, false, out);

    const Light* light = SceneLight(renderer);
    const Light& shadows = light ? *light : DefaultLight();
    AddBlobs(renderer, shadows.ShadowPlaneHeight(), shadows.ShadowStrength(), out);

    // Ties keep the order of staging. (A sort, not stable_sort: that takes a buffer from the heap
    // every frame.)
    std::sort(_blended.begin(), _blended.end(), [](const Keyed& a, const Keyed& b) {
        // Farther meshes come first so that nearer ones blend over them, but being in front
        // outranks depth.
        if (a.front != b.front) return b.front;
        return a.depth != b.depth ? a.depth > b.depth : a.instance < b.instance;
    });
    EmitGroups(_blended, true, out);
}

void FrameBuilder::EmitGroups(std::vector<Keyed>& items, bool blended, RenderFrame& out) {
    // Groups from an earlier call are never extended, even when mesh and texture match, since
    // their blended flag may differ. Only neighbours merge, so the sorted order survives: A A B A
    // gives three groups of 2, 1 and 1 instances.
    size_t firstGroup = out.groups.size();
    for (const Keyed& k : items) {
        if (out.groups.size() == firstGroup || !SameBatch(k, out.groups.back()))
            out.groups.push_back(
                {k.mesh, k.mode, k.texture, blended, k.front, uint32_t(out.instances.size()), 0});
        out.instances.push_back(_staged[k.instance]);
        ++out.groups.back().instanceCount;
    }
}

// A soft dark disc on the ground under each object that casts one, as wide as the object, fading
// as the object rises above the ground and as it sinks into it (a corpse sinking away leaves no
// dark patch behind).
void FrameBuilder::AddBlobs(const Renderer& renderer, float planeHeight, float strength,
                            RenderFrame& out) {
    // All discs share this one group. Its first instance is fixed here, so nothing else may append
    // instances until the loop ends.
    MeshDrawGroup group{PrimitiveType::Quad,
                        ShadeMode::Blob,
                        nullptr,
                        true,
                        false,
                        uint32_t(out.instances.size()),
                        0};
    for (const MeshRenderer* m : renderer.Meshes()) {
        if (!m->CastShadow()) continue;
        const MeshData& mesh = PrimitiveMesh(m->Mesh());
        const Mat4& model = m->transform().LocalToWorld();
        Vec3 centre = Vec3(model * Vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1));
        Vec3 half = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
        // Absolute values of the axes give the half size of the world-aligned box around the
        // turned mesh. A unit cube turned 45 degrees about Y gets 0.707 in x and z. The zero w
        // below leaves the translation out.
        Mat4 abs(1);
        for (int c = 0; c < 3; ++c) abs[c] = glm::abs(model[c]);
        Vec3 extent = Vec3(abs * Vec4(half, 0));
        float radius = std::max(extent.x, extent.z) * 1.5f;
        float height = centre.y - extent.y - planeHeight;
        float top = centre.y + extent.y - planeHeight;
        // The share of the object's height still above the plane. A flat object has no height to
        // divide by, so it counts as wholly above or wholly below.
        float aboveGround = extent.y > 0 ? math::Clamp01(top / (2.f * extent.y)) : float(top > 0);
        // A unit cube resting on the plane has radius 0.75 and full strength. Lifted by 1 it keeps
        // 1 - 1 / (1.5 + 0.5), a half; sunk to its middle it also keeps a half, through
        // aboveGround.
        float alpha = strength * aboveGround *
                      math::Clamp01(1.f - std::max(height, 0.f) / (2.f * radius + 0.5f));
        if (radius <= 0 || alpha <= 0.01f) continue;
        // Lifted slightly so the disc does not fight for depth with ground at the plane's height.
        // The matrix applies in reverse order of these calls: scale, lay flat, then move.
        Mat4 placement = glm::translate(Mat4(1), Vec3(centre.x, planeHeight + 0.01f, centre.z));
        placement = glm::rotate(placement, 90.f * math::DEG2RAD, Vec3(1, 0, 0));
        placement = glm::scale(placement, Vec3(2 * radius, 2 * radius, 1));
        out.instances.push_back({placement, Color{0, 0, 0, alpha}});
        ++group.instanceCount;
    }
    if (group.instanceCount > 0) out.groups.push_back(group);
}

void FrameBuilder::AddEffects(const Renderer& renderer, const Camera& camera, RenderFrame& out) {
    const Quat view = camera.transform().Rotation();
    // Every particle square uses the camera's own axes, so all lie parallel to the view plane
    // instead of each turning towards the eye.
    const Vec3 right = view * Vec3(1, 0, 0);
    const Vec3 up = view * Vec3(0, 1, 0);
    const Vec3 eye = camera.transform().Position();

    // Particles: squares facing the camera, round in the shader.
    _frontEffects.clear();
    // Front effects wait in a list of their own and are appended at the end, so a single index can
    // separate the two kinds.
    auto listOf = [&](const Component& c) -> std::vector<EffectVertex>& {
        return renderer.InFront(c.transform()) ? _frontEffects : out.effects;
    };
    for (const ParticleBurst* p : renderer.Particles()) {
        if (!p->IsPlaying()) continue;
        float half = p->CurrentSize() * 0.5f;
        Color color = p->CurrentColor();
        if (half <= 0 || color.a <= 0) continue;
        Vec3 r = right * half, u = up * half;
        std::vector<EffectVertex>& list = listOf(*p);
        for (const ParticleBurst::Particle& q : p->Particles())
            PushQuad(list, {q.position - r - u, {0, 0}, color}, {q.position + r - u, {1, 0}, color},
                     {q.position + r + u, {1, 1}, color}, {q.position - r + u, {0, 1}, color});
    }

    // Trails: a ribbon turned towards the camera, solid across (the uv centre).
    const double now = Time::GameTime();
    for (const Trail* t : renderer.Trails()) {
        // From the head (the object now) back to the oldest point, each with its age in [0, 1].
        _trail.clear();
        _trail.push_back({t->transform().Position(), 0.f});
        for (auto it = t->Points().rbegin(); it != t->Points().rend(); ++it) {
            // A point 0.5 s old with a fade time of 2 has age 0.25. A fade time of zero counts as
            // fully aged, which avoids the division.
            float age =
                t->FadeTime() > 0 ? math::Clamp01(float(now - it->time) / t->FadeTime()) : 1.f;
            // Points on top of the last one kept are skipped, because a segment without length
            // gives the ribbon no direction.
            if (glm::distance(it->position, _trail.back().position) > 1e-4f)
                _trail.push_back({it->position, age});
        }
        AddRibbon(*t, eye, listOf(*t));
    }
    // Must be read before the append: with 600 ordinary vertices, the front ones start at 600.
    out.firstFrontEffect = out.effects.size();
    out.effects.insert(out.effects.end(), _frontEffects.begin(), _frontEffects.end());
}

// Neighbouring segments share their edge, turned to face the camera at each point.
void FrameBuilder::AddRibbon(const Trail& trail, Vec3 eye, std::vector<EffectVertex>& out) {
    const Vec2 solid(0.5f);
    // Half the ribbon's width at point i, at right angles to both the trail and the line to the
    // eye. The direction runs between the two neighbours, or along the single segment at an end.
    // Seen exactly end-on there is no such direction, and the width falls to zero.
    auto side = [&](size_t i) {
        Vec3 along = _trail[std::min(i + 1, _trail.size() - 1)].position -
                     _trail[i > 0 ? i - 1 : 0].position;
        Vec3 s = glm::cross(along, _trail[i].position - eye);
        float length = glm::length(s);
        return length > 1e-6f ? s * (trail.WidthAt(_trail[i].age) * 0.5f / length) : Vec3(0);
    };
    Vec3 previousSide = _trail.size() > 1 ? side(0) : Vec3(0);
    for (size_t i = 1; i < _trail.size(); ++i) {
        Vec3 s = side(i);
        const TrailPoint &a = _trail[i - 1], &b = _trail[i];
        Color ca = trail.ColorAt(a.age), cb = trail.ColorAt(b.age);
        PushQuad(out, {a.position - previousSide, solid, ca},
                 {a.position + previousSide, solid, ca}, {b.position + s, solid, cb},
                 {b.position - s, solid, cb});
        // Handing this edge to the next quad closes the joint between segments without a gap.
        previousSide = s;
    }
}

void FrameBuilder::AddCanvases(std::span<const CanvasDrawList> canvases, const Camera* camera,
                               Vec2 screen, RenderFrame& out) {
    // World canvases need the camera's matrix and position, so without a camera they are left out.
    if (camera) {
        const Vec3 eye = camera->transform().Position();
        for (const CanvasDrawList& list : canvases) {
            if (!list.worldSpace) continue;
            Mat4 model = list.worldMatrix;
            if (list.faceCamera) {
                // The lengths of the matrix's axes are its scale. Scale and position are kept and
                // only the rotation is replaced by the camera's.
                Vec3 scale(glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                           glm::length(Vec3(model[2])));
                Mat4 facing = glm::mat4_cast(camera->transform().Rotation());
                facing[3] = model[3];
                model = glm::scale(facing, scale);
            }
            (list.overlay ? out.overlayCanvases : out.worldCanvases)
                .push_back({&list, out.viewProjection * model});
        }
        // Straight-line distance from the eye to the canvas origin, unlike the depth along the
        // view direction used for meshes.
        auto distance = [&eye](const PlacedCanvas& c) {
            return glm::distance(Vec3(c.list->worldMatrix[3]), eye);
        };
        // Ties in the order submitted: the lists lie in submission order.
        auto farFirst = [&](const PlacedCanvas& a, const PlacedCanvas& b) {
            float da = distance(a), db = distance(b);
            return da != db ? da > db : a.list < b.list;
        };
        std::sort(out.worldCanvases.begin(), out.worldCanvases.end(), farFirst);
        std::sort(out.overlayCanvases.begin(), out.overlayCanvases.end(), farFirst);
    }

    float scale = Screen::CanvasScaleFor(screen);
    // Takes reference units to pixels, then pixels to clip space with the origin at the bottom
    // left. At scale 0.5 in a window 540 pixels wide, x = 1080 lands on pixel 540, the right edge.
    Mat4 screenMatrix =
        glm::scale(glm::ortho(0.f, screen.x, 0.f, screen.y, -1.f, 1.f), Vec3(scale, scale, 1));
    for (const CanvasDrawList& list : canvases)
        if (!list.worldSpace) out.screenCanvases.push_back({&list, screenMatrix});
    // Comparing list addresses for ties is sound because all lists lie in one span. DropHidden
    // relies on this order to know what lies beneath a cover.
    auto byOrder = [](const PlacedCanvas& a, const PlacedCanvas& b) {
        return a.list->sortOrder != b.list->sortOrder ? a.list->sortOrder < b.list->sortOrder
                                                      : a.list < b.list;
    };
    std::sort(out.screenCanvases.begin(), out.screenCanvases.end(), byOrder);
}

} // namespace engine
