#include "engine/render/screen_cover.h"

#include <array>
#include <bit>

namespace engine {
namespace {

// Clip-space slack: a rectangle anchored to the screen's edges lands on +-1 up to rounding; a
// hundredth of a pixel at any window size in use is far inside the nearest sample.
constexpr float EDGE_SLACK = 1e-4f;

Vec2 ToClip(const Mat4& matrix, Vec2 p) {
    Vec4 clip = matrix * Vec4(p.x, p.y, 0, 1);
    return Vec2(clip.x, clip.y) / clip.w;
}

// Whether the triangles at `first` and `first + 3` together cover the screen.
bool PairCovers(const std::vector<Vertex2D>& v, size_t first, const Mat4& matrix) {
    std::array<Vec2, 6> p;
    for (size_t i = 0; i < 6; ++i) {
        if (v[first + i].color.a < 1.f) return false;
        p[i] = ToClip(matrix, v[first + i].position);
    }
    Vec2 lo = p[0], hi = p[0];
    for (const Vec2& q : p) {
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    if (lo.x > -1 + EDGE_SLACK || lo.y > -1 + EDGE_SLACK || hi.x < 1 - EDGE_SLACK ||
        hi.y < 1 - EDGE_SLACK)
        return false;
    // Each vertex must be a corner of the bounds (bit 0: right, bit 1: top); each triangle must
    // use three different corners, and the two must share a diagonal: then they are its halves.
    auto corner = [&](const Vec2& q) {
        bool left = q.x == lo.x, right = q.x == hi.x, bottom = q.y == lo.y, top = q.y == hi.y;
        return (left || right) && (bottom || top) ? int(right) | int(top) << 1 : -1;
    };
    std::array<int, 2> used{};
    for (size_t t = 0; t < 2; ++t)
        for (size_t i = 0; i < 3; ++i) {
            int c = corner(p[t * 3 + i]);
            if (c < 0) return false;
            used[t] |= 1 << c;
        }
    const unsigned shared = unsigned(used[0] & used[1]);
    return std::popcount(unsigned(used[0])) == 3 && std::popcount(unsigned(used[1])) == 3 &&
           (shared == 0b1001 || shared == 0b0110);
}

bool BatchCovers(const DrawBatch2D& batch, const Mat4& matrix) {
    if (batch.texture) return false;
    const std::vector<Vertex2D>& v = batch.vertices;
    for (size_t first = 0; first + 6 <= v.size(); first += 3)
        if (PairCovers(v, first, matrix)) return true;
    return false;
}

} // namespace

std::optional<ScreenCover> FindScreenCover(const std::vector<PlacedCanvas>& screenCanvases) {
    for (size_t c = screenCanvases.size(); c-- > 0;) {
        const PlacedCanvas& placed = screenCanvases[c];
        const auto& batches = placed.list->batches;
        for (size_t b = batches.size(); b-- > 0;)
            if (BatchCovers(batches[b], placed.matrix)) return ScreenCover{c, b};
    }
    return std::nullopt;
}

} // namespace engine
