// UpgradeBehavior: the base of a component whose level the player raises one step at a time.
// The level is saved under "upgrades.<KeyPostfix>"; what a level means is the subclass's
// SetLevelInternal. Init() applies the saved level (content or the owner calls it when the
// scene is ready); Upgrade() raises the level by one, applies it and fires the optional action.
//   class MagnetRange final : public UpgradeBehavior {
//       std::string KeyPostfix() const override { return "magnet"; }
//       void SetLevelInternal(int levelIndex) override { _radius = 2.f + levelIndex; }
//   };
#pragma once
#include "game/utilities/action_base.h"

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"

#include <string>

namespace game {

class UpgradeBehavior : public engine::Behaviour {
    MA_TYPE(UpgradeBehavior)
    static constexpr const char* InternalKey = "upgrades";

    std::string PrefsKey() const { return std::string(InternalKey) + "." + KeyPostfix(); }
    // The saved level; 0 before the first upgrade.
    int Level() const;

    void Init();
    void Upgrade();

    engine::Ref<ActionBase> _upgradeAction; // optional: fired after each upgrade

protected:
    virtual std::string KeyPostfix() const = 0;
    virtual void SetLevelInternal(int levelIndex) = 0;

private:
    void UpgradeInternal();
};

} // namespace game
