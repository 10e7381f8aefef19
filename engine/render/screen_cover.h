// Finds the last opaque plain-colour rectangle that covers the whole screen in a frame's screen
// canvases (a loading or splash screen at full alpha): everything drawn before it is hidden, so
// the frame can leave it out and look the same.
#pragma once
#include "engine/render/render_frame.h"

#include <optional>

namespace engine {

struct ScreenCover {
    size_t canvas; // into RenderFrame::screenCanvases
    size_t batch;  // into that canvas's batches
};

// Only an untextured batch can cover (a texture may have transparent texels), with two triangles
// in a row that are the halves of one rectangle, all their vertices of alpha 1, that reaches
// every edge of clip space (so every sample of every pixel).
std::optional<ScreenCover> FindScreenCover(const std::vector<PlacedCanvas>& screenCanvases);

} // namespace engine
