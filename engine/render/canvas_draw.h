// The triangle lists the user interface hands to the renderer each frame.
//
// Screen canvases are laid out in reference units: a 1080x1920 portrait reference, origin at the
// bottom-left corner, +Y up. The renderer scales them uniformly to fit the window (see
// Renderer::CanvasScale and Renderer::CanvasSize): one reference unit is CanvasScale() drawable
// pixels, and the visible canvas is CanvasSize() units (1080 wide or 1920 tall, the other side
// grows with the window's aspect). Screen pixels use the same origin: bottom-left, +Y up.
//
// World-space canvases give their vertices in canvas units too; worldMatrix takes them into the
// world (usually the canvas transform's LocalToWorld with its scale), and they are drawn in the
// 3D pass with depth test (unless overlay). With faceCamera the list is turned to face the main
// camera around the matrix's origin.
#pragma once
#include "engine/core/math.h"

#include <vector>

namespace engine {

class Texture;

struct Vertex2D {
    Vec2 position; // canvas units
    Vec2 uv;       // texture coordinates, (0,0) = the image's top-left pixel
    Color color;   // multiplied with the texture (straight alpha)
};

// Triangles (three vertices each) drawn with one texture; nullptr draws plain colour.
struct DrawBatch2D {
    const Texture* texture = nullptr; // must live until the end of the frame
    std::vector<Vertex2D> vertices;
};

struct CanvasDrawList {
    bool worldSpace = false;
    Mat4 worldMatrix{1};     // world-space canvases only
    bool faceCamera = false; // world-space canvases only
    // World-space canvases only: drawn after the scene without the depth test, so a label stays
    // readable in front of the models around it.
    bool overlay = false;
    int sortOrder = 0; // screen canvases: lower first; batches inside a list in order
    std::vector<DrawBatch2D> batches;

    // A new last batch, its vertex storage taken from one of a cleared frame when there is one.
    DrawBatch2D& AddBatch(const Texture* texture) {
        DrawBatch2D& batch = batches.emplace_back();
        batch.texture = texture;
        if (!spareVertices.empty()) {
            batch.vertices = std::move(spareVertices.back());
            spareVertices.pop_back();
        }
        return batch;
    }
    // Empty, with the storage of its batches kept for the next frame's (in reverse, so that the
    // first batch next frame gets the first batch's storage back, and so on).
    void Clear() {
        for (auto batch = batches.rbegin(); batch != batches.rend(); ++batch) {
            batch->vertices.clear();
            spareVertices.push_back(std::move(batch->vertices));
        }
        batches.clear();
        worldSpace = faceCamera = overlay = false;
        worldMatrix = Mat4{1};
        sortOrder = 0;
    }
    std::vector<std::vector<Vertex2D>> spareVertices;
};

} // namespace engine
