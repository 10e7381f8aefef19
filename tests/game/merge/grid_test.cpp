/*
 * Checks the conversion between cell indices and coordinates, and the tile storage that is
 * addressed both ways. The parameterised cases feed indices to IndexToCoord, and the Grid tests
 * store tiles by one form of address and read them back by the other, so both must agree on the
 * row-by-row order. TestTile keeps the coordinates that SetTile hands it, which shows whether a
 * store was accepted.
 */
#include "game/merge/grid.h"
#include "game/merge/grid_utils.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using engine::Vec2Int;
using game::GridUtils::CoordToIndex;
using game::GridUtils::IndexToCoord;

struct IndexCase {
    int index, width, height;
    Vec2Int coord;
};
// The text becomes part of the test name, where a minus sign is not allowed: index -1 in a 3x2
// grid gives "IndexMinus1In3x2".
void PrintTo(const IndexCase& c, std::ostream* os) {
    *os << "Index" << (c.index < 0 ? "Minus" : "") << std::abs(c.index) << "In" << c.width << "x"
        << c.height;
}

class IndexToCoordCases : public ::testing::TestWithParam<IndexCase> {};

TEST_P(IndexToCoordCases, ReducesModuloTheCellCount) {
    const IndexCase c = GetParam();
    EXPECT_EQ(IndexToCoord(c.index, c.width, c.height), c.coord);
}

// With 6 cells, 7 reduces to 1 and -1 wraps round to 5, the last cell (2, 1). A grid without cells
// must give (0, 0) instead of dividing by zero.
INSTANTIATE_TEST_SUITE_P(GridUtils, IndexToCoordCases,
                         ::testing::Values(IndexCase{0, 3, 2, {0, 0}}, IndexCase{2, 3, 2, {2, 0}},
                                           IndexCase{3, 3, 2, {0, 1}}, IndexCase{5, 3, 2, {2, 1}},
                                           IndexCase{6, 3, 2, {0, 0}}, IndexCase{7, 3, 2, {1, 0}},
                                           IndexCase{-1, 3, 2, {2, 1}}, IndexCase{4, 0, 0, {0, 0}}),
                         ::testing::PrintToStringParamName());

TEST(GridUtils, CoordToIndexIsRowByRowWithoutRangeCheck) {
    EXPECT_EQ(CoordToIndex(2, 1, 3), 5);
    EXPECT_EQ(CoordToIndex(Vec2Int{1, 1}, 4), 5);
    EXPECT_EQ(CoordToIndex(3, 0, 3), 3); // past the row: not clamped
}

struct TestTile : engine::Object, game::ITile {
    // Stays -1 until a grid places the tile, so a refused store can be told from a store at (0,
    // 0).
    int x = -1, y = -1;
    int X() const override { return x; }
    int Y() const override { return y; }
    void SetCoord(int nx, int ny) override {
        x = nx;
        y = ny;
    }
};

TEST(Grid, StoresTilesRowByRowAndGivesThemTheirCoordinates) {
    game::Grid<TestTile> grid(3, 2);
    ASSERT_EQ(grid.Size(), 6);
    TestTile a, b;
    grid.SetTile(&a, 2, 1);
    grid.SetTile(&b, 4);
    EXPECT_EQ(grid.GetTile(5), &a);
    EXPECT_EQ(grid.GetTile(1, 1), &b);
    EXPECT_EQ((Vec2Int{a.x, a.y}), (Vec2Int{2, 1}));
    EXPECT_EQ((Vec2Int{b.x, b.y}), (Vec2Int{1, 1}));
    EXPECT_EQ(grid.GetTile(0), nullptr);
    EXPECT_EQ(&grid.GetAllTiles(), &grid.GetAllTiles()); // the array itself, not a copy
}

TEST(Grid, ACellOutsideIsReportedAndReadsAsNone) {
    engine::LogCapture log;
    game::Grid<TestTile> grid(2, 2);
    TestTile t;
    // Column 2 of a 2-wide grid works out as index 2, which is a valid cell, so the column itself
    // has to be checked and not just the index.
    grid.SetTile(&t, 2, 0);
    EXPECT_EQ(grid.GetTile(4), nullptr);
    EXPECT_EQ(grid.GetTile(0, 2), nullptr);
    EXPECT_EQ(t.x, -1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
}

TEST(Grid, ADeletedTileReadsAsNone) {
    game::Grid<TestTile> grid(1, 1);
    {
        // The tile dies before the grid does, and the cell must notice this without being cleared.
        TestTile t;
        grid.SetTile(&t, 0);
        EXPECT_EQ(grid.GetTile(0), &t);
    }
    EXPECT_EQ(grid.GetTile(0), nullptr);
}

} // namespace
