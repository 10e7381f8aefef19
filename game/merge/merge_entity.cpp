#include "game/merge/merge_entity.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

MA_REGISTER_ABSTRACT(MergeEntity, engine::Behaviour)

void MergeEntity::Reflect(engine::reflect::TypeBuilder<MergeEntity>&) {}

void MergeEntity::UpdateParent(engine::Transform& parent) {
    transform().SetParent(&parent, false);
    transform().SetLocalPosition(engine::Vec3(0));
}

} // namespace game
