// Collects the triangles of one canvas in draw order, starting a new batch only when the
// texture changes.
#pragma once
#include "engine/render/canvas_draw.h"

namespace engine::ui {

class MeshBuilder {
public:
    explicit MeshBuilder(CanvasDrawList& list) : _list(list) {}

    // Corners and texture coordinates in the order bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uvs)[4],
                 Color color);
    void AddTriangle(const Texture* texture, const Vertex2D& a, const Vertex2D& b,
                     const Vertex2D& c);

private:
    DrawBatch2D& Batch(const Texture* texture);
    CanvasDrawList& _list;
};

} // namespace engine::ui
