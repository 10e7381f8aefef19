// Grid: a plain row-by-row container of board tiles (anything implementing ITile). It does not
// own its tiles; a tile whose object has been destroyed reads as none.
#pragma once
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/merge/grid_utils.h"

#include <vector>

namespace game {

class ITile {
public:
    virtual ~ITile() = default;
    virtual int X() const = 0;
    virtual int Y() const = 0;
    virtual void SetCoord(int x, int y) = 0;
};

template <class TTile>
class Grid {
public:
    Grid(int width, int height)
        : _width(width > 0 ? width : 0), _height(height > 0 ? height : 0),
          _tiles(static_cast<size_t>(_width) * _height) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    int Size() const { return static_cast<int>(_tiles.size()); }

    void SetTile(TTile* tile, int x, int y) {
        if (!Store(tile, GridUtils::CoordToIndex(x, y, _width), x, y)) return;
        tile->SetCoord(x, y);
    }
    void SetTile(TTile* tile, int index) {
        const engine::Vec2Int c = GridUtils::IndexToCoord(index, _width, _height);
        if (!Store(tile, index, c.x, c.y)) return;
        tile->SetCoord(c.x, c.y);
    }

    // A cell outside the grid is a caller's fault: it is reported and reads as none, rather
    // than touching memory past the array.
    TTile* GetTile(int index) const {
        if (!InRange(index)) {
            engine::Log::Error("Grid: tile index {} is outside the {}x{} grid", index, _width,
                               _height);
            return nullptr;
        }
        return _tiles[index].Get();
    }
    TTile* GetTile(int x, int y) const {
        if (x < 0 || x >= _width || y < 0 || y >= _height) {
            engine::Log::Error("Grid: cell ({}, {}) is outside the {}x{} grid", x, y, _width,
                               _height);
            return nullptr;
        }
        return _tiles[GridUtils::CoordToIndex(x, y, _width)].Get();
    }

    // The backing array itself, in index order.
    const std::vector<engine::Ref<TTile>>& GetAllTiles() const { return _tiles; }

private:
    bool InRange(int index) const { return index >= 0 && index < Size(); }
    bool Store(TTile* tile, int index, int x, int y) {
        if (!InRange(index) || x < 0 || x >= _width) {
            engine::Log::Error("Grid: cannot store a tile at cell ({}, {}) of the {}x{} grid", x, y,
                               _width, _height);
            return false;
        }
        _tiles[index].Reset(tile);
        return tile != nullptr;
    }

    int _width;
    int _height;
    std::vector<engine::Ref<TTile>> _tiles;
};

} // namespace game
