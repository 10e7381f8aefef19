/*
 * Snaps an entity onto its parent's origin and takes merged-away objects out of play.
 */
#include "game/merge/merge_entity.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace game {

MA_REGISTER_ABSTRACT(MergeEntity, engine::Behaviour)

void MergeEntity::Reflect(engine::reflect::TypeBuilder<MergeEntity>&) {}

void MergeEntity::UpdateParent(engine::Transform& parent) {
    transform().SetParent(&parent, false);
    // Has to follow the reparenting, because a local position is measured from the current parent.
    transform().SetLocalPosition(engine::Vec3(0));
}

void RemoveMerged(engine::GameObject& object) {
    object.SetActive(false);
    engine::Destroy(&object);
}

} // namespace game
