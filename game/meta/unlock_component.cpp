/*
 * Holds a locked flag and fires the action that belongs to its current value. Awake fires once
 * without comparing, while Unlock and Lock return early when the flag already has the wanted
 * value.
 */
#include "game/meta/unlock_component.h"

namespace game {

MA_REGISTER(UnlockableCallbacks, engine::reflect::NoBase)
MA_REGISTER(UnlockComponent, engine::Behaviour)

void UnlockableCallbacks::Reflect(engine::reflect::TypeBuilder<UnlockableCallbacks>& t) {
    t.Field("_locked", &UnlockableCallbacks::_locked)
        .Field("_unlocked", &UnlockableCallbacks::_unlocked);
}

void UnlockComponent::Reflect(engine::reflect::TypeBuilder<UnlockComponent>& t) {
    t.Field("IsLockedAtStart", &UnlockComponent::IsLockedAtStart)
        .Field("callbacks", &UnlockComponent::callbacks)
        .Method("Unlock", &UnlockComponent::Unlock)
        .Method("Lock", &UnlockComponent::Lock);
}

void UnlockComponent::Awake() {
    // Overwrites whatever Lock or Unlock did before Awake, so callers must wait until it has run.
    _isLockedInternal = IsLockedAtStart;
    FireState();
}

void UnlockComponent::Unlock() {
    if (!_isLockedInternal) return;
    // Set before FireState, which picks the action from this flag.
    _isLockedInternal = false;
    FireState();
}

void UnlockComponent::Lock() {
    if (_isLockedInternal) return;
    _isLockedInternal = true;
    FireState();
}

void UnlockComponent::FireState() const {
    const engine::Ref<ActionBase>& action =
        _isLockedInternal ? callbacks._locked : callbacks._unlocked;
    if (ActionBase* target = action.Get()) target->Fire();
}

} // namespace game
