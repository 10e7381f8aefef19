// UnlockComponent: a scene object that is locked or unlocked (a gate, a door, a locked corner of
// a menu). It starts as authored, fires the matching action at once so the object shows its
// state, and fires again only when the state really changes. Nothing is saved: whoever owns
// the lasting state (a shop item, a level) calls Unlock or Lock when the scene loads.
#pragma once
#include "game/utilities/action_base.h"

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"

namespace game {

// What the object does on each change; either may be left empty when only one side shows.
struct UnlockableCallbacks {
    MA_TYPE(UnlockableCallbacks)
    engine::Ref<ActionBase> _locked;
    engine::Ref<ActionBase> _unlocked;
};

class UnlockComponent : public engine::Behaviour {
    MA_TYPE(UnlockComponent)
    void Awake() override;

    virtual void Unlock();
    virtual void Lock();
    virtual bool IsLocked() const { return _isLockedInternal; }

    bool IsLockedAtStart = false;
    UnlockableCallbacks callbacks;

private:
    void FireState() const;

    bool _isLockedInternal = false;
};

} // namespace game
