// Collects the triangles of one canvas in draw order, starting a new batch only when the
// texture changes. With a clip rectangle set, triangles are cut to it (texture coordinates and
// colours follow the cut) and what lies wholly outside is dropped.
#pragma once
#include "engine/render/canvas_draw.h"
#include "engine/ui/rect.h"

#include <optional>

namespace engine::ui {

class MeshBuilder {
public:
    explicit MeshBuilder(CanvasDrawList& list) : _list(list) {}

    // Canvas units; nullopt draws everything.
    void SetClip(std::optional<Rect> clip) { _clip = clip; }

    // Corners and texture coordinates in the order bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uvs)[4],
                 Color color);
    void AddTriangle(const Texture* texture, const Vertex2D& a, const Vertex2D& b,
                     const Vertex2D& c);

private:
    DrawBatch2D& Batch(const Texture* texture);
    void AddClipped(const Texture* texture, const Vertex2D& a, const Vertex2D& b,
                    const Vertex2D& c);
    CanvasDrawList& _list;
    std::optional<Rect> _clip;
};

} // namespace engine::ui
