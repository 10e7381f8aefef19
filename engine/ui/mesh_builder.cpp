/*
 * Quads and triangles go straight into the current batch when there is no clip or all their
 * corners lie inside it. Otherwise they pass as triangles through AddClipped, which cuts them by
 * the four sides of the rectangle in turn and splits what is left into triangles again. The output
 * has no index buffer: each triangle adds its own three vertices, so an uncut quad adds six.
 */
#include "engine/ui/mesh_builder.h"

#include <algorithm>

namespace engine::ui {
namespace {

Vertex2D Lerp(const Vertex2D& a, const Vertex2D& b, float t) {
    return Vertex2D{a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
                    Color::Lerp(a.color, b.color, t)};
}

// A convex polygon cut by one side of the clip rectangle (Sutherland-Hodgman): keeps the part
// where inside(v) >= 0; inside is linear along an edge, so the cut is where it crosses zero.
template <class Inside>
void Cut(std::vector<Vertex2D>& polygon, std::vector<Vertex2D>& scratch, Inside inside) {
    scratch.clear();
    for (size_t i = 0; i < polygon.size(); ++i) {
        // These references stay valid through the pushes below because the pushes go to scratch,
        // not to polygon.
        const Vertex2D& a = polygon[i];
        const Vertex2D& b = polygon[(i + 1) % polygon.size()];
        float da = inside(a.position), db = inside(b.position);
        if (da >= 0) scratch.push_back(a);
        // The signs differ here, so da - db cannot be zero. With da = 2 and db = -6 the cut is at
        // 2 / 8 = 0.25 of the way from a to b. A corner exactly on the side whose next corner is
        // outside is pushed twice (t = 0), which adds only triangles of zero area.
        if ((da >= 0) != (db >= 0)) scratch.push_back(Lerp(a, b, da / (da - db)));
    }
    // The result must end in polygon, since the next cut reads it from there; the old storage
    // becomes the next scratch.
    polygon.swap(scratch);
}

// Testing the corners is enough: a rectangle is convex, so a shape whose corners are all inside is
// wholly inside. Corners on the border count as inside.
bool ContainsAll(const Rect& r, std::initializer_list<Vec2> points) {
    return std::all_of(points.begin(), points.end(), [&](Vec2 p) { return r.Contains(p); });
}

} // namespace

DrawBatch2D& MeshBuilder::Batch(const Texture* texture) {
    // Only the last batch is looked at, to keep the draw order: textures A, B, A make three
    // batches, because joining the second A to the first would draw it under B.
    if (_list.batches.empty() || _list.batches.back().texture != texture)
        return _list.AddBatch(texture);
    return _list.batches.back();
}

void MeshBuilder::AddQuad(const Texture* texture, const Vec2 (&p)[4], const Vec2 (&uv)[4],
                          Color color) {
    auto vertex = [&](int i) { return Vertex2D{p[i], uv[i], color}; };
    if (_clip && !ContainsAll(*_clip, {p[0], p[1], p[2], p[3]})) {
        AddClipped(texture, vertex(0), vertex(1), vertex(2));
        AddClipped(texture, vertex(0), vertex(2), vertex(3));
        return;
    }
    auto& v = Batch(texture).vertices;
    v.insert(v.end(), {vertex(0), vertex(1), vertex(2), vertex(0), vertex(2), vertex(3)});
}

void MeshBuilder::AddTriangle(const Texture* texture, const Vertex2D& a, const Vertex2D& b,
                              const Vertex2D& c) {
    if (_clip && !ContainsAll(*_clip, {a.position, b.position, c.position}))
        return AddClipped(texture, a, b, c);
    auto& v = Batch(texture).vertices;
    v.insert(v.end(), {a, b, c});
}

void MeshBuilder::AddClipped(const Texture* texture, const Vertex2D& a, const Vertex2D& b,
                             const Vertex2D& c) {
    // Callers must have checked that a clip is set.
    const Rect& r = *_clip;
    // Kept between calls: a scrolled list cuts many triangles every frame.
    thread_local std::vector<Vertex2D> polygon, scratch;
    polygon.assign({a, b, c});
    Cut(polygon, scratch, [&](Vec2 p) { return p.x - r.min.x; });
    Cut(polygon, scratch, [&](Vec2 p) { return r.max.x - p.x; });
    Cut(polygon, scratch, [&](Vec2 p) { return p.y - r.min.y; });
    Cut(polygon, scratch, [&](Vec2 p) { return r.max.y - p.y; });
    // Leaving before Batch is called keeps a triangle that is wholly outside from starting an
    // empty batch.
    if (polygon.size() < 3) return;
    auto& v = Batch(texture).vertices;
    // A fan from corner 0 works because the cut polygon stays convex. Five corners give (0,1,2),
    // (0,2,3) and (0,3,4).
    for (size_t i = 1; i + 1 < polygon.size(); ++i)
        v.insert(v.end(), {polygon[0], polygon[i], polygon[i + 1]});
}

} // namespace engine::ui
