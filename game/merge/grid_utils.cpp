/*
 * Maps cell indices to coordinates and back, wrapping indices but not coordinates.
 */
#include "game/merge/grid_utils.h"

namespace game::GridUtils {

engine::Vec2Int IndexToCoord(int index, int width, int height) {
    const int cells = width * height;
    if (cells <= 0) return {0, 0};
    int r = index % cells;
    // In C++ the remainder keeps the sign of the dividend: on a 4x3 grid index -1 gives -1, which
    // becomes 11, cell (3, 2).
    if (r < 0) r += cells;
    return {r % width, r / width};
}

int CoordToIndex(int x, int y, int width) { return x + y * width; }

int CoordToIndex(engine::Vec2Int coord, int width) { return CoordToIndex(coord.x, coord.y, width); }

} // namespace game::GridUtils
