// Conversions between a board cell's index and its (x, y) coordinates. Cells are stored row by
// row: index = x + y * width.
#pragma once
#include "engine/core/math.h"

namespace game::GridUtils {

// An index at or past width * height starts again from cell (0, 0); a negative one counts back
// from the last cell. An empty grid maps every index to (0, 0).
engine::Vec2Int IndexToCoord(int index, int width, int height);

// No range check: a cell outside the grid gives an index outside it.
int CoordToIndex(int x, int y, int width);
int CoordToIndex(engine::Vec2Int coord, int width);

} // namespace game::GridUtils
