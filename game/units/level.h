// The component at the root of a level scene. The level loading calls Init once the scene is
// loaded, before the splash screen fades out; the hero, board and enemies are set up there.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

namespace game {

class MergeBoard;
class WeaponConfig;

class Level : public engine::Behaviour {
    MA_TYPE(Level)
    void Init();
    bool IsInitialized() const { return _initialized; }
    // The outcome leaves the level as MainEnumEvent.Win or MainEnumEvent.Fail.
    void InvokeWinState();
    void InvokeLoseState();

private:
    engine::Ref<MergeBoard> _mergeBoard;
    engine::Ref<WeaponConfig> _weaponInLeftHand;
    engine::Ref<WeaponConfig> _weaponInRightHand;
    bool _initialized = false;
};

} // namespace game
