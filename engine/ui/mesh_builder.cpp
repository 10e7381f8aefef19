#include "engine/ui/mesh_builder.h"

namespace engine::ui {

DrawBatch2D& MeshBuilder::Batch(const Texture* texture) {
    if (_list.batches.empty() || _list.batches.back().texture != texture)
        _list.batches.push_back(DrawBatch2D{texture, {}});
    return _list.batches.back();
}

void MeshBuilder::AddQuad(const Texture* texture, const Vec2 (&p)[4], const Vec2 (&uv)[4],
                          Color color) {
    auto& v = Batch(texture).vertices;
    auto vertex = [&](int i) { return Vertex2D{p[i], uv[i], color}; };
    v.insert(v.end(), {vertex(0), vertex(1), vertex(2), vertex(0), vertex(2), vertex(3)});
}

void MeshBuilder::AddTriangle(const Texture* texture, const Vertex2D& a, const Vertex2D& b,
                              const Vertex2D& c) {
    auto& v = Batch(texture).vertices;
    v.insert(v.end(), {a, b, c});
}

} // namespace engine::ui
