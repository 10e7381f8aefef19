// MergeTile: one cell of the board, with at most one entity lying on it. The tile and its
// entity always point at each other: SetEntity and Clear change both links together.
#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"
#include "game/merge/grid.h"

namespace engine {
class BoxCollider;
}

namespace game {

class MergeEntity;
class MergeGrid;

class MergeTile : public engine::Behaviour, public ITile {
public:
    MA_TYPE(MergeTile)

    int X() const override { return _x; }
    int Y() const override { return _y; }
    void SetCoord(int x, int y) override;

    MergeGrid* Grid() const { return _grid.Get(); }
    // None when empty, or once the entity's object has been destroyed.
    MergeEntity* Entity() const { return _entity.Get(); }
    bool IsFree() const { return Entity() == nullptr; }
    engine::Vec3 Pos() const;
    engine::BoxCollider* Collider() const { return _collider.Get(); }

    // Remembers the owning board and sizes the collider to (size.x, its height, size.y).
    void Init(MergeGrid* grid, engine::Vec2 size);
    // Puts the entity here, first clearing the tile it lay on; with updatePos its object is
    // also placed under this tile.
    void SetEntity(MergeEntity* entity, bool updatePos);
    void Clear();
    virtual bool CanMerge(MergeEntity* mergingEntity) const;
    void Merge(MergeEntity* mergingEntity);
    void UpdateTilePosition(const engine::Vec3& position);

private:
    engine::Ref<engine::BoxCollider> _collider;
    engine::Ref<MergeGrid> _grid;
    engine::Ref<MergeEntity> _entity;
    int _x = 0;
    int _y = 0;
};

} // namespace game
