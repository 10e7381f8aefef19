#include "engine/ui/image.h"

#include "engine/render/texture.h"
#include "engine/ui/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

MA_REGISTER(Image, engine::ui::Graphic)
MA_ENUM(Image::Type, {"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled})
MA_ENUM(Image::FillMethod, {"Horizontal", Image::FillMethod::Horizontal},
        {"Vertical", Image::FillMethod::Vertical}, {"Radial360", Image::FillMethod::Radial360})

void Image::Reflect(reflect::TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::_sprite)
        .Field("type", &Image::_type)
        .Field("fillMethod", &Image::_fillMethod)
        .Field("fillOrigin", &Image::_fillOrigin)
        .Field("fillClockwise", &Image::_fillClockwise)
        .Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount)
        .Method("SetFillAmount", &Image::SetFillAmount);
}

namespace {

// Texture coordinates of a point of the rectangle: (0,0) is the image's top-left pixel.
Vec2 UvOf(const Rect& r, Vec2 p) {
    Vec2 size = glm::max(r.Size(), Vec2(1e-6f));
    Vec2 t = (p - r.min) / size;
    return Vec2(t.x, 1.f - t.y);
}

std::vector<Vec2> Corners(const Rect& r) {
    return {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
}

// A pie of the square [-1, 1]^2 from the origin direction, `fill` of a turn, mapped onto r.
std::vector<Vec2> RadialPolygon(const Rect& r, int origin, bool clockwise, float fill) {
    constexpr float TAU = 2.f * math::PI;
    static const float START[4] = {-math::PI / 2, 0.f, math::PI / 2,
                                   math::PI}; // bottom right top left
    float start = START[std::clamp(origin, 0, 3)];
    float sweep = fill * TAU;
    float sign = clockwise ? -1.f : 1.f;
    auto offsetOf = [&](float angle) { // how far along the sweep an angle lies, in [0, TAU)
        float d = std::fmod(sign * (angle - start), TAU);
        return d < 0 ? d + TAU : d;
    };
    auto edgePoint = [](float angle) {
        Vec2 d(std::cos(angle), std::sin(angle));
        float t = 1.f / std::max(std::abs(d.x), std::abs(d.y));
        return d * t;
    };

    std::vector<std::pair<float, Vec2>> rim;
    rim.push_back({0.f, edgePoint(start)});
    for (Vec2 corner : {Vec2(1, 1), Vec2(-1, 1), Vec2(-1, -1), Vec2(1, -1)}) {
        float offset = offsetOf(std::atan2(corner.y, corner.x));
        if (offset > 0.f && offset < sweep) rim.push_back({offset, corner});
    }
    rim.push_back({sweep, edgePoint(start + sign * sweep)});
    std::sort(rim.begin(), rim.end(), [](auto& a, auto& b) { return a.first < b.first; });

    Vec2 center = r.Center(), half = r.Size() * 0.5f;
    std::vector<Vec2> out{center};
    for (auto& [offset, p] : rim) out.push_back(center + p * half);
    if (clockwise) std::reverse(out.begin() + 1, out.end()); // keep the fan counter-clockwise
    return out;
}

} // namespace

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.f, 1.f); }

std::vector<Vec2> Image::FilledPolygon(const Rect& r) const {
    if (_type == Type::Simple || _fillAmount >= 1.f) return Corners(r);
    if (_fillAmount <= 0.f) return {};
    Rect part = r;
    switch (_fillMethod) {
    case FillMethod::Horizontal:
        if (_fillOrigin == 1)
            part.min.x = r.max.x - r.Width() * _fillAmount;
        else
            part.max.x = r.min.x + r.Width() * _fillAmount;
        return Corners(part);
    case FillMethod::Vertical:
        if (_fillOrigin == 1)
            part.min.y = r.max.y - r.Height() * _fillAmount;
        else
            part.max.y = r.min.y + r.Height() * _fillAmount;
        return Corners(part);
    case FillMethod::Radial360: return RadialPolygon(r, _fillOrigin, _fillClockwise, _fillAmount);
    }
    return Corners(r);
}

void Image::Populate(const LayoutFrame& frame, float alpha, DrawContext& ctx) {
    std::vector<Vec2> polygon = FilledPolygon(frame.rect);
    if (polygon.size() < 3) return;
    Color color = DrawColor(alpha);
    const Texture* texture = _sprite.Get();
    auto vertex = [&](Vec2 local) {
        return Vertex2D{Apply(frame.toCanvas, local), UvOf(frame.rect, local), color};
    };
    Vertex2D first = vertex(polygon[0]);
    for (size_t i = 1; i + 1 < polygon.size(); ++i)
        ctx.mesh.AddTriangle(texture, first, vertex(polygon[i]), vertex(polygon[i + 1]));
}

} // namespace engine::ui
