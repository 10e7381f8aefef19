// Actions that decide whether, when and which further actions fire: in series, one at random,
// by chance, once, toggling, with a cooldown, after a delay, by the shift key, or a callback
// given by code.
#pragma once
#include "game/utilities/action_base.h"

#include "engine/core/world.h"

#include <functional>
#include <vector>

namespace game {

class SeriesAction : public ActionBase {
    MA_TYPE(SeriesAction)
    void Fire() override;

    std::vector<engine::Ref<ActionBase>> _actions;
};

class RandomSampleAction : public ActionBase {
    MA_TYPE(RandomSampleAction)
    void Fire() override;
    // A uniform draw among `_actions`; empty when there is none.
    engine::Ref<ActionBase> RandomChoiceAction() const;

    std::vector<engine::Ref<ActionBase>> _actions;
};

// Fires `_action` with a chance of PercentageChance in 100: r in [0, 100) fires when
// r < PercentageChance, so 100 always fires and 0 never (a threshold one lower would make 100
// miss once in a hundred and 1 never fire).
class RandomChanceAction : public ActionBase {
    MA_TYPE(RandomChanceAction)
    void Fire() override;

    int32_t PercentageChance = 50;
    engine::Ref<ActionBase> _action;
};

class OnceAction : public ActionBase {
    MA_TYPE(OnceAction)
    void Fire() override;

    bool IsUsed = false; // authored as true, it never fires
    engine::Ref<ActionBase> _action;
};

// Flips IsToggled; fires `_enabledAction` when it was off, `_disabledAction` when it was on.
class ToggleAction : public ActionBase {
    MA_TYPE(ToggleAction)
    void Fire() override;

    bool IsToggled = false;
    engine::Ref<ActionBase> _enabledAction;
    engine::Ref<ActionBase> _disabledAction;
};

// Fires `_action` and then ignores fires for Delay seconds of game time (a paused game holds the
// cooldown). Authored IsInCooldown = true holds it until ClearCooldown.
class CooldownAction : public ActionBase {
    MA_TYPE(CooldownAction)
    void Fire() override;
    // Ends the cooldown now; the pending timer is dropped so it cannot cut a later one short.
    void ClearCooldown();

    float Delay = 1;
    bool IsInCooldown = false;
    engine::Ref<ActionBase> _action;

protected:
    void OnDestroy() override;

private:
    engine::TimerHandle _timer;
};

// Fires `_action` `_delay` seconds of game time after each fire; earlier fires keep their own
// timers. Destroying the component drops the timers still pending.
class DelayedAction : public ActionBase {
    MA_TYPE(DelayedAction)
    void Fire() override;

    float _delay = 1;
    engine::Ref<ActionBase> _action;

protected:
    void OnDestroy() override;

private:
    std::vector<engine::TimerHandle> _timers;
};

// `_shiftAction` while a shift key is held, `_standardAction` otherwise.
class ShiftSplitterAction : public ActionBase {
    MA_TYPE(ShiftSplitterAction)
    void Fire() override;

    engine::Ref<ActionBase> _shiftAction;
    engine::Ref<ActionBase> _standardAction;
};

// Calls what code gave it with Init.
class CallbackAction : public ActionBase {
    MA_TYPE(CallbackAction)
    void Init(std::function<void()> callback) { _callback = std::move(callback); }
    void Fire() override;

private:
    std::function<void()> _callback;
};

} // namespace game
