/*
 * Supplies the default response of an action and the shared helper through which one action fires
 * another it refers to.
 */
#include "game/utilities/action_base.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {

MA_REGISTER(ActionBase, engine::Behaviour)

void ActionBase::Reflect(engine::reflect::TypeBuilder<ActionBase>& t) {
    t.Method("Fire", &ActionBase::Fire);
}

void ActionBase::Fire() { engine::Log::Info("Override ActionBase!"); }

void ActionBase::FireInner(const engine::Ref<ActionBase>& action, const char* field) const {
    // A reference whose object has since been destroyed reads as empty too and ends in the error
    // below.
    if (ActionBase* inner = action.Get()) {
        inner->Fire();
        return;
    }
    engine::Log::Error("{} on '{}': {} is not set; nothing fired", TypeName(), transform().Path(),
                       field);
}

} // namespace game
