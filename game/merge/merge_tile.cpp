/*
 * Keeps a board cell and the entity on it linked both ways, and carries out merges. Placing an
 * entity first unlinks it from its old tile, then unlinks whatever lay here, then sets both links.
 * A merge removes the incoming entity and has the grid replace the one that stays. Merge itself
 * checks no levels, so CanMerge has to be asked first.
 */
#include "game/merge/merge_tile.h"

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_material.h"
#include "game/merge/merge_entity.h"
#include "game/merge/merge_grid.h"

namespace game {

MA_REGISTER(MergeTile, engine::Behaviour)

void MergeTile::Reflect(engine::reflect::TypeBuilder<MergeTile>& t) {
    t.Field("_collider", &MergeTile::_collider);
}

void MergeTile::SetCoord(int x, int y) {
    _x = x;
    _y = y;
}

engine::Vec3 MergeTile::Pos() const { return transform().Position(); }

void MergeTile::Init(MergeGrid* grid, engine::Vec2 size) {
    _grid.Reset(grid);
    // Room for the weapon that lands here, so that a loot's landing allocates nothing.
    transform().ReserveChildren(transform().ChildCount() + 1);
    if (engine::BoxCollider* box = _collider.Get()) {
        const engine::Vec3 authored = box->Size();
        // The size's y is depth here: size (1, 2) on a collider 0.5 high gives (1, 0.5, 2).
        box->SetSize(engine::Vec3(size.x, authored.y, size.y));
    }
}

void MergeTile::SetEntity(MergeEntity* entity, bool updatePos) {
    if (!entity) return;
    if (MergeTile* previous = entity->CurrentTile()) previous->Clear();
    // Callers only use free tiles, but an occupant left here would keep a link to this tile.
    Clear();
    _entity.Reset(entity);
    entity->_currentTile.Reset(this);
    if (updatePos) entity->UpdateParent(transform());
}

void MergeTile::Clear() {
    MergeEntity* entity = _entity.Get();
    // The back link is reset only while it still names this tile, so an entity linked elsewhere
    // keeps that link.
    if (entity && entity->_currentTile.Get() == this) entity->_currentTile.Reset();
    _entity.Reset();
}

bool MergeTile::CanMerge(MergeEntity* mergingEntity) const {
    const MergeEntity* here = Entity();
    const MergeGrid* grid = Grid();
    return here && mergingEntity && here != mergingEntity && grid && !grid->ReachMaxLevel(*here) &&
           here->Level() == mergingEntity->Level();
}

void MergeTile::Merge(MergeEntity* mergingEntity) {
    if (!mergingEntity) return;
    // The object lives until the end of the frame; without this its old tile would count as
    // occupied until then.
    if (MergeTile* source = mergingEntity->CurrentTile()) source->Clear();
    RemoveMerged(mergingEntity->gameObject());
    MergeEntity* here = Entity();
    if (MergeGrid* grid = Grid(); grid && here) grid->UpdateEntity(*here);
}

void MergeTile::UpdateTilePosition(const engine::Vec3& position) {
    transform().SetPosition(position);
}

} // namespace game
