// MergeGrid: the board component. It clones its template tile once per cell, lays the tiles out
// on its local x/z plane, answers free and occupied tile queries, and leaves what may merge and
// what a merge yields to its subclasses.
#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"
#include "game/merge/grid.h"

#include <memory>
#include <vector>

namespace game {

class MergeEntity;
class MergeTile;

class MergeGrid : public engine::Behaviour {
public:
    MA_TYPE(MergeGrid)

    // Columns and rows a board may have: a phone screen shows no more, and content asking for
    // more is an error rather than a board that takes all memory to build.
    static constexpr int MAX_SIDE = 16;

    // Empty until the board is built.
    game::Grid<MergeTile>* Grid() const { return _grid.get(); }
    // Columns x rows as authored (not as built).
    int Size() const { return _size.x * _size.y; }
    engine::Vec2Int GridSize() const { return _size; }

    void GenerateGrid();
    MergeTile* SpawnTile(int x, int y);
    void UpdateGridSize(int width, int height);

    engine::Vec3 GetTileLocalPosition(int x, int y) const;
    engine::Vec3 GetTileLocalPosition(int index) const;
    engine::Vec3 GetTilePosition(int x, int y) const;
    engine::Vec3 GetTilePosition(int index) const;

    bool TryGetRandomTile(MergeTile*& tile) const;
    std::vector<MergeTile*> GetAllOccupiedTiles() const;
    MergeTile* GetFreeTile() const;
    bool HasFreeTiles() const;
    MergeTile* GetTile(int x, int y) const;

    // True when the entity cannot be merged any higher.
    virtual bool ReachMaxLevel(const MergeEntity& entity) const = 0;
    // Replaces the entity on its tile by the merge result.
    virtual void UpdateEntity(MergeEntity& entity) = 0;

protected:
    // The creation step: builds the board unless it is built already.
    void Awake() override;

    engine::Vec2Int _size{4, 3};
    engine::Vec2 _tileSize{1, 1};
    engine::Vec2 _tileGaps{0, 0};
    engine::Ref<MergeTile> _tileTemplate;
    bool _enableGizmos = false;
    engine::Color _gizmosColor{0.07f, 1, 0, 0.25f};

private:
    std::unique_ptr<game::Grid<MergeTile>> _grid;
};

} // namespace game
