/*
 * Finds the carried weapon each frame, works out what a drop would hit, and shows, moves and
 * pulses the matching marker objects. It keeps no drag state of its own: the weapon is looked up
 * afresh through the board's tiles, and the hits come from that weapon's own drag component. Every
 * mark goes through Place each frame, shown or not, which is also how the marks disappear once a
 * carry ends.
 */
#include "game/merge/drop_highlight.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/merge/drag_object.h"
#include "game/merge/merge_board.h"
#include "game/merge/merge_grid.h"
#include "game/merge/merge_tile.h"
#include "game/merge/weapon_merge_entity.h"
#include "game/merge/weapon_slot.h"

#include <cmath>

namespace game {

MA_REGISTER(DropHighlight, engine::Behaviour)

void DropHighlight::Reflect(engine::reflect::TypeBuilder<DropHighlight>& t) {
    t.Field("_mergeBoard", &DropHighlight::_mergeBoard)
        .Field("_moveMark", &DropHighlight::_moveMark)
        .Field("_mergeMark", &DropHighlight::_mergeMark)
        .Field("_slotMark", &DropHighlight::_slotMark)
        .Field("_pulseSpeed", &DropHighlight::_pulseSpeed)
        .Field("_pulseScale", &DropHighlight::_pulseScale);
}

// Walks the tiles in index order and stops at the first weapon that reports being dragged. A
// carried weapon is therefore found only while a tile still records it as its entity; entities of
// other kinds fail the cast and are skipped.
WeaponMergeEntity* DropHighlight::Dragged() const {
    MergeBoard* board = _mergeBoard.Get();
    MergeGrid* grid = board ? board->Grid() : nullptr;
    if (!grid || !grid->Grid()) return nullptr;
    for (const auto& tile : grid->Grid()->GetAllTiles())
        if (auto* entity = tile ? dynamic_cast<WeaponMergeEntity*>(tile->Entity()) : nullptr;
            entity && entity->IsDragging())
            return entity;
    return nullptr;
}

void DropHighlight::LateUpdate() {
    engine::Vec3 move(0), merge(0), slot(0);
    bool showMove = false, showMerge = false, showSlot = false;
    if (WeaponMergeEntity* dragged = Dragged(); dragged && dragged->Drag()) {
        const auto target =
            WeaponMergeEntity::FindDropTarget(dragged->Drag()->GetCollidersContainer());
        if (target.slot) {
            // A slot takes precedence over a tile. The ring shows for whichever slot is hit, and
            // the merge mark shares its position, so both can be visible together.
            slot = merge = target.slot->transform().Position();
            showSlot = true;
            showMerge = target.slot->WouldMerge(dragged->GetWeapon());
        } else if (target.tile && target.tile != dragged->CurrentTile()) {
            // The weapon's own tile gets no mark. On another tile, merge rules out move, and an
            // occupied tile that cannot merge shows neither.
            move = merge = target.tile->Pos();
            showMerge = target.tile->CanMerge(dragged);
            showMove = !showMerge && target.tile->IsFree();
        }
    }
    // With nothing dragged the flags are still false here, so these calls hide all three marks.
    Place(_moveMark.Get(), move, showMove);
    Place(_mergeMark.Get(), merge, showMerge);
    Place(_slotMark.Get(), slot, showSlot);
}

void DropHighlight::Place(engine::GameObject* mark, const engine::Vec3& at, bool shown) {
    if (!mark) return;
    // Switches the object only on a change, as this runs every frame.
    if (mark->ActiveSelf() != shown) mark->SetActive(shown);
    if (!shown) return;
    mark->transform().SetPosition(at);
    // With the default values the scale swings between 0.94 and 1.06, one cycle taking about 0.9
    // seconds (2 pi / 7). Only x and z breathe; the height stays at 1.
    const float pulse =
        1.f +
        _pulseScale * std::sin(_pulseSpeed * static_cast<float>(engine::Time::UnscaledTime()));
    mark->transform().SetLocalScale(engine::Vec3(pulse, 1.f, pulse));
}

} // namespace game
