/*
 * Builds the board by cloning a template into a Grid of tile references, and answers tile queries
 * by scanning that Grid in index order. Layout and queries use separate state: positions come from
 * _size, the tile size and the gaps, while queries read _grid, so a resize must set _size before
 * it places tiles. Positions are worked out in local space and then put through the board's
 * transform. Until the board is built, queries report no tiles.
 */
#include "game/merge/merge_grid.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "game/merge/merge_entity.h"
#include "game/merge/merge_tile.h"

#include <fmt/format.h>

namespace game {

MA_REGISTER_ABSTRACT(MergeGrid, engine::Behaviour)

void MergeGrid::Reflect(engine::reflect::TypeBuilder<MergeGrid>& t) {
    t.Field("_size", &MergeGrid::_size, engine::reflect::Within(1, MAX_SIDE))
        .Field("_tileSize", &MergeGrid::_tileSize)
        .Field("_tileGaps", &MergeGrid::_tileGaps)
        .Field("_tileTemplate", &MergeGrid::_tileTemplate)
        .Field("_enableGizmos", &MergeGrid::_enableGizmos)
        .Field("_gizmosColor", &MergeGrid::_gizmosColor);
}

void MergeGrid::Awake() {
    if (!_grid) GenerateGrid();
}

void MergeGrid::GenerateGrid() {
    // The container must exist before the loop, since SpawnTile stores each tile in it. With x as
    // the inner loop, tiles are created in index order.
    _grid = std::make_unique<game::Grid<MergeTile>>(_size.x, _size.y);
    for (int y = 0; y < _size.y; ++y)
        for (int x = 0; x < _size.x; ++x) SpawnTile(x, y);
}

MergeTile* MergeGrid::SpawnTile(int x, int y) {
    MergeTile* templ = _tileTemplate.Get();
    // Without a template the cell stays empty and an error is logged for it; the scans below skip
    // such cells.
    if (!templ) {
        engine::Log::Error(
            "MergeGrid on '{}': no tile template (_tileTemplate) to build cell ({}, {})",
            gameObject().Name(), x, y);
        return nullptr;
    }
    MergeTile* tile =
        engine::Instantiate(templ, GetTilePosition(x, y), transform().Rotation(), &transform());
    if (!tile) return nullptr;
    tile->gameObject().SetName(fmt::format("Tile {0},{1}", x, y));
    tile->Init(this, engine::Vec2(_tileSize.x, 1));
    // Storing the tile also gives it its coordinates.
    if (_grid) _grid->SetTile(tile, x, y);
    return tile;
}

void MergeGrid::UpdateGridSize(int width, int height) {
    _size = {width, height};
    std::vector<engine::Ref<MergeTile>> old;
    // The references are copied out before the old container is replaced; otherwise the existing
    // tiles could not be carried over.
    if (_grid) old = _grid->GetAllTiles();
    _grid = std::make_unique<game::Grid<MergeTile>>(width, height);
    // Tiles are kept by index, not by cell: with another width a kept tile moves to a new cell,
    // and its entity moves with it. Tiles past the new size leave the grid but stay alive.
    for (int i = 0; i < width * height; ++i) {
        // Going from 4x3 to 3x4, for example, the tile with index 5 moves from cell (1, 1) to cell
        // (2, 1).
        const engine::Vec2Int c = GridUtils::IndexToCoord(i, width, height);
        MergeTile* tile = i < static_cast<int>(old.size()) ? old[i].Get() : nullptr;
        if (tile) {
            _grid->SetTile(tile, i);
            tile->UpdateTilePosition(GetTilePosition(c.x, c.y));
        } else {
            // Reached for indices past the old board and for old cells whose tile is gone.
            SpawnTile(c.x, c.y);
        }
    }
}

engine::Vec3 MergeGrid::GetTileLocalPosition(int x, int y) const {
    const float w = _tileSize.x, d = _tileSize.y;
    // The centring term uses the tile size alone: with gaps the layout reaches further on the
    // positive side.
    return {x * w + x * _tileGaps.x - w * (_size.x - 1) * 0.5f, 0,
            y * d + y * _tileGaps.y - d * (_size.y - 1) * 0.5f};
}

// Out-of-range indices wrap: on a 4x3 board index 12 gives the position of cell (0, 0).
engine::Vec3 MergeGrid::GetTileLocalPosition(int index) const {
    const engine::Vec2Int c = GridUtils::IndexToCoord(index, _size.x, _size.y);
    return GetTileLocalPosition(c.x, c.y);
}

engine::Vec3 MergeGrid::GetTilePosition(int x, int y) const {
    return transform().TransformPoint(GetTileLocalPosition(x, y));
}

engine::Vec3 MergeGrid::GetTilePosition(int index) const {
    return transform().TransformPoint(GetTileLocalPosition(index));
}

// Gathers the free tiles first, so a single draw is enough however full the board is. The output
// is cleared up front, so a false return leaves no stale pointer with the caller.
bool MergeGrid::TryGetRandomTile(MergeTile*& tile) const {
    tile = nullptr;
    if (!_grid) return false;
    std::vector<MergeTile*> free;
    for (const auto& t : _grid->GetAllTiles())
        if (t && t->IsFree()) free.push_back(t.Get());
    if (free.empty()) return false;
    tile = free[engine::Random::Range(0, static_cast<int>(free.size()))];
    return true;
}

// The list is a snapshot: tiles that are filled or cleared afterwards do not change it.
std::vector<MergeTile*> MergeGrid::GetAllOccupiedTiles() const {
    std::vector<MergeTile*> out;
    if (!_grid) return out;
    for (const auto& t : _grid->GetAllTiles())
        if (t && !t->IsFree()) out.push_back(t.Get());
    return out;
}

// Returns the lowest free index, so repeated calls give the same tile until it is taken, unlike
// TryGetRandomTile.
MergeTile* MergeGrid::GetFreeTile() const {
    if (!_grid) return nullptr;
    for (const auto& t : _grid->GetAllTiles())
        if (t && t->IsFree()) return t.Get();
    return nullptr;
}

bool MergeGrid::HasFreeTiles() const { return GetFreeTile() != nullptr; }

// Coordinates outside a built grid are logged by the Grid and give none.
MergeTile* MergeGrid::GetTile(int x, int y) const { return _grid ? _grid->GetTile(x, y) : nullptr; }

} // namespace game
