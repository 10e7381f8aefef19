/*
 * Holds no level of its own: both Init and Upgrade load the saved one again and pass the result to
 * the subclass.
 */
#include "game/meta/upgrade_behavior.h"

#include "game/saving/save_system.h"

namespace game {

MA_REGISTER_ABSTRACT(UpgradeBehavior, engine::Behaviour)

void UpgradeBehavior::Reflect(engine::reflect::TypeBuilder<UpgradeBehavior>& t) {
    t.Field("_upgradeAction", &UpgradeBehavior::_upgradeAction)
        .Method("Init", &UpgradeBehavior::Init)
        .Method("Upgrade", &UpgradeBehavior::Upgrade);
}

int UpgradeBehavior::Level() const { return SaveSystem::Load<int32_t>(PrefsKey(), 0); }

void UpgradeBehavior::Init() { SetLevelInternal(Level()); }

void UpgradeBehavior::Upgrade() {
    UpgradeInternal();
    if (ActionBase* action = _upgradeAction.Get()) action->Fire();
}

void UpgradeBehavior::UpgradeInternal() {
    int next = Level() + 1;
    // Saved before it is applied, so 1 is already stored when SetLevelInternal(1) runs for the
    // first upgrade.
    SaveSystem::Save<int32_t>(PrefsKey(), next);
    SetLevelInternal(next);
}

} // namespace game
