/*
 * Builds the triangles of an image from its type and fill settings. Populate sends sliced images
 * to PopulateSliced, which draws one quad per patch; simple and filled images become a polygon
 * from FilledPolygon that is drawn as a triangle fan. Shapes are computed in the element's own
 * frame with +Y up and pass through frame.toCanvas only when vertices are made. The overloads that
 * return a vector wrap the ones that fill a caller's buffer, which drawing uses with per-thread
 * scratch storage.
 */
#include "engine/ui/image.h"

#include "engine/render/texture.h"
#include "engine/ui/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::ui {

MA_REGISTER(Image, engine::ui::Graphic)
MA_ENUM(Image::Type, {"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced},
        {"Filled", Image::Type::Filled})
MA_ENUM(Image::FillMethod, {"Horizontal", Image::FillMethod::Horizontal},
        {"Vertical", Image::FillMethod::Vertical}, {"Radial360", Image::FillMethod::Radial360})

void Image::Reflect(reflect::TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::_sprite)
        .Field("type", &Image::_type)
        .Field("fillMethod", &Image::_fillMethod)
        .Field("fillOrigin", &Image::_fillOrigin)
        .Field("fillClockwise", &Image::_fillClockwise)
        .Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount)
        .Field("border", &Image::_border)
        .Field("borderScale", &Image::_borderScale)
        .Method("SetFillAmount", &Image::SetFillAmount);
}

namespace {

// Texture coordinates of a point of the rectangle: (0,0) is the image's top-left pixel.
Vec2 UvOf(const Rect& r, Vec2 p) {
    // The lower bound keeps a rectangle of zero width or height from dividing by zero.
    Vec2 size = glm::max(r.Size(), Vec2(1e-6f));
    Vec2 t = (p - r.min) / size;
    return Vec2(t.x, 1.f - t.y);
}

void Corners(const Rect& r, std::vector<Vec2>& out) {
    out.assign({r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}});
}

// A pie of the square [-1, 1]^2 from the origin direction, `fill` of a turn, mapped onto r.
void RadialPolygon(const Rect& r, int origin, bool clockwise, float fill, std::vector<Vec2>& out) {
    constexpr float TAU = 2.f * math::PI;
    static const float START[4] = {-math::PI / 2, 0.f, math::PI / 2,
                                   math::PI}; // bottom right top left
    float start = START[std::clamp(origin, 0, 3)];
    float sweep = fill * TAU;
    float sign = clockwise ? -1.f : 1.f;
    // fmod keeps the sign of its dividend, so a negative remainder is moved up by one turn.
    auto offsetOf = [&](float angle) { // how far along the sweep an angle lies, in [0, TAU)
        float d = std::fmod(sign * (angle - start), TAU);
        return d < 0 ? d + TAU : d;
    };
    auto edgePoint = [](float angle) {
        Vec2 d(std::cos(angle), std::sin(angle));
        // Dividing by the larger component pushes the unit direction out to the square's outline:
        // 30 degrees gives (0.866, 0.5), which becomes (1, 0.577).
        float t = 1.f / std::max(std::abs(d.x), std::abs(d.y));
        return d * t;
    };

    // The start, the corners inside the sweep and the end: six points at most.
    std::array<std::pair<float, Vec2>, 6> rim;
    size_t count = 0;
    rim[count++] = {0.f, edgePoint(start)};
    for (Vec2 corner : {Vec2(1, 1), Vec2(-1, 1), Vec2(-1, -1), Vec2(1, -1)}) {
        float offset = offsetOf(std::atan2(corner.y, corner.x));
        // Strict bounds leave out a corner that coincides with the start or the end. Clockwise
        // from the top with fill 0.25, the sweep is 90 degrees: corner (1, 1) lies at 45 and is
        // kept, (1, -1) at 135 is not, so the rim is (0, 1), (1, 1), (1, 0).
        if (offset > 0.f && offset < sweep) rim[count++] = {offset, corner};
    }
    rim[count++] = {sweep, edgePoint(start + sign * sweep)};
    // The corners were added in a fixed order that ignores start and direction; unsorted, the
    // outline would cross itself.
    for (size_t i = 1; i < count; ++i) // by offset; a handful of points
        for (size_t j = i; j > 0 && rim[j - 1].first > rim[j].first; --j)
            std::swap(rim[j - 1], rim[j]);

    Vec2 center = r.Center(), half = r.Size() * 0.5f;
    // Fanning from the centre works even past half a turn, where the pie is no longer convex.
    out.assign(1, center);
    for (size_t i = 0; i < count; ++i) out.push_back(center + rim[i].second * half);
    if (clockwise) std::reverse(out.begin() + 1, out.end()); // keep the fan counter-clockwise
}

// Working storage of Populate, kept between frames: images are drawn every frame.
thread_local std::vector<Vec2> polygonScratch;
// Every use overwrites the contents, so nothing may keep a reference to them past the Populate
// call.
thread_local std::vector<Image::Patch> patchScratch;

} // namespace

// Reflection sets fillAmount through this method too, so the clamp also covers values written that
// way.
void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.f, 1.f); }

std::vector<Vec2> Image::FilledPolygon(const Rect& r) const {
    std::vector<Vec2> out;
    FilledPolygon(r, out);
    return out;
}

void Image::FilledPolygon(const Rect& r, std::vector<Vec2>& out) const {
    // A full radial fill takes this path as well, giving a plain four-point rectangle instead of a
    // pie whose start and end coincide.
    if (_type != Type::Filled || _fillAmount >= 1.f) return Corners(r, out);
    if (_fillAmount <= 0.f) return out.clear();
    Rect part = r;
    switch (_fillMethod) {
    case FillMethod::Horizontal:
        // Any origin other than 1 counts as 0. For a rectangle from x = 0 to 200 at fill 0.25,
        // origin 1 keeps 150 to 200 and origin 0 keeps 0 to 50.
        if (_fillOrigin == 1)
            part.min.x = r.max.x - r.Width() * _fillAmount;
        else
            part.max.x = r.min.x + r.Width() * _fillAmount;
        return Corners(part, out);
    case FillMethod::Vertical:
        if (_fillOrigin == 1)
            part.min.y = r.max.y - r.Height() * _fillAmount;
        else
            part.max.y = r.min.y + r.Height() * _fillAmount;
        return Corners(part, out);
    case FillMethod::Radial360:
        return RadialPolygon(r, _fillOrigin, _fillClockwise, _fillAmount, out);
    }
    Corners(r, out);
}

// The cuts of one axis: the element's edges with its two borders between them (shrunk in
// proportion when they do not fit), and the matching texture coordinates.
static void SliceAxis(float min, float max, float lowBorder, float highBorder, float scale,
                      float texels, float (&pos)[4], float (&uv)[4]) {
    float low = lowBorder * scale, high = highBorder * scale, size = max - min;
    // Borders of 20 and 30 on an element 25 wide shrink by 0.5 to 10 and 15, so the two inner cuts
    // meet and the middle vanishes. The second test avoids dividing by zero.
    if (low + high > size && low + high > 0) {
        float shrink = size / (low + high);
        low *= shrink;
        high *= shrink;
    }
    pos[0] = min;
    pos[1] = min + low;
    pos[2] = max - high;
    pos[3] = max;
    // Texture coordinates use the unscaled, unshrunk borders: a border of 16 in a 64-texel sprite
    // always cuts at 0.25 and 0.75, however large the corners are drawn.
    float t = std::max(texels, 1.f);
    uv[0] = 0;
    uv[1] = lowBorder / t;
    uv[2] = 1 - highBorder / t;
    uv[3] = 1;
}

std::vector<Image::Patch> Image::SlicedPatches(const Rect& r) const {
    std::vector<Patch> out;
    SlicedPatches(r, out);
    return out;
}

void Image::SlicedPatches(const Rect& r, std::vector<Patch>& patches) const {
    const Texture* texture = _sprite.Get();
    float w = texture ? float(texture->Width()) : 1.f, h = texture ? float(texture->Height()) : 1.f;
    float x[4], u[4], y[4], v[4];
    SliceAxis(r.min.x, r.max.x, _border.x, _border.z, _borderScale, w, x, u);
    SliceAxis(r.min.y, r.max.y, _border.y, _border.w, _borderScale, h, y, v);
    patches.clear();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Rect rect{{x[col], y[row]}, {x[col + 1], y[row + 1]}};
            // A zero border collapses its row or column; with no borders at all only the centre
            // patch remains.
            if (rect.Width() <= 0 || rect.Height() <= 0) continue;
            // Texture rows run from the top: the bottom of the element is v = 1.
            patches.push_back(Patch{rect, {u[col], 1 - v[row + 1]}, {u[col + 1], 1 - v[row]}});
        }
}

void Image::PopulateSliced(const LayoutFrame& frame, Color color, DrawContext& ctx) const {
    SlicedPatches(frame.rect, patchScratch);
    for (const Patch& p : patchScratch) {
        const Vec2 corners[4] = {
            Apply(frame.toCanvas, p.rect.min), Apply(frame.toCanvas, {p.rect.max.x, p.rect.min.y}),
            Apply(frame.toCanvas, p.rect.max), Apply(frame.toCanvas, {p.rect.min.x, p.rect.max.y})};
        // Same order as the corners: bottom left, bottom right, top right, top left. Since uvMin
        // is the top-left corner, the bottom vertices take uvMax.y.
        const Vec2 uvs[4] = {{p.uvMin.x, p.uvMax.y}, p.uvMax, {p.uvMax.x, p.uvMin.y}, p.uvMin};
        ctx.mesh.AddQuad(_sprite.Get(), corners, uvs, color);
    }
}

void Image::Populate(const LayoutFrame& frame, float alpha, DrawContext& ctx) {
    if (_type == Type::Sliced) return PopulateSliced(frame, DrawColor(alpha), ctx);
    std::vector<Vec2>& polygon = polygonScratch;
    FilledPolygon(frame.rect, polygon);
    // At fill 0 the polygon is empty and nothing is drawn.
    if (polygon.size() < 3) return;
    Color color = DrawColor(alpha);
    const Texture* texture = _sprite.Get();
    auto vertex = [&](Vec2 local) {
        // Coordinates are taken from the whole rectangle, not the filled part, so a partial fill
        // uncovers the sprite instead of squeezing it.
        return Vertex2D{Apply(frame.toCanvas, local), UvOf(frame.rect, local), color};
    };
    Vertex2D first = vertex(polygon[0]);
    // Four points give the triangles (0, 1, 2) and (0, 2, 3).
    for (size_t i = 1; i + 1 < polygon.size(); ++i)
        ctx.mesh.AddTriangle(texture, first, vertex(polygon[i]), vertex(polygon[i + 1]));
}

} // namespace engine::ui
