/*
 * Runs the bodies of actions that pass a fire on to other actions, so a tree of them works as
 * control flow. A fire enters through Fire, which checks or changes the action's own state and
 * then hands a chosen reference to FireInner, except in the callback action, which calls a
 * function directly. The cooldown and delayed actions also start timers on the current world and
 * cancel them in OnDestroy. State that guards against repeats is changed before the inner action
 * runs, because that action may fire its caller again.
 */
#include "game/utilities/flow_actions.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"

#include <algorithm>

namespace game {

MA_REGISTER(SeriesAction, ActionBase)
MA_REGISTER(RandomSampleAction, ActionBase)
MA_REGISTER(RandomChanceAction, ActionBase)
MA_REGISTER(OnceAction, ActionBase)
MA_REGISTER(ToggleAction, ActionBase)
MA_REGISTER(CooldownAction, ActionBase)
MA_REGISTER(DelayedAction, ActionBase)
MA_REGISTER(ShiftSplitterAction, ActionBase)
MA_REGISTER(CallbackAction, ActionBase)

void SeriesAction::Reflect(engine::reflect::TypeBuilder<SeriesAction>& t) {
    t.Field("_actions", &SeriesAction::_actions);
}
void RandomSampleAction::Reflect(engine::reflect::TypeBuilder<RandomSampleAction>& t) {
    t.Field("_actions", &RandomSampleAction::_actions);
}
void RandomChanceAction::Reflect(engine::reflect::TypeBuilder<RandomChanceAction>& t) {
    t.Field("PercentageChance", &RandomChanceAction::PercentageChance)
        .Field("_action", &RandomChanceAction::_action);
}
void OnceAction::Reflect(engine::reflect::TypeBuilder<OnceAction>& t) {
    t.Field("IsUsed", &OnceAction::IsUsed).Field("_action", &OnceAction::_action);
}
void ToggleAction::Reflect(engine::reflect::TypeBuilder<ToggleAction>& t) {
    t.Field("IsToggled", &ToggleAction::IsToggled)
        .Field("_enabledAction", &ToggleAction::_enabledAction)
        .Field("_disabledAction", &ToggleAction::_disabledAction);
}
void CooldownAction::Reflect(engine::reflect::TypeBuilder<CooldownAction>& t) {
    t.Field("Delay", &CooldownAction::Delay)
        .Field("IsInCooldown", &CooldownAction::IsInCooldown)
        .Field("_action", &CooldownAction::_action)
        .Method("ClearCooldown", &CooldownAction::ClearCooldown);
}
void DelayedAction::Reflect(engine::reflect::TypeBuilder<DelayedAction>& t) {
    t.Field("_delay", &DelayedAction::_delay).Field("_action", &DelayedAction::_action);
}
void ShiftSplitterAction::Reflect(engine::reflect::TypeBuilder<ShiftSplitterAction>& t) {
    t.Field("_shiftAction", &ShiftSplitterAction::_shiftAction)
        .Field("_standardAction", &ShiftSplitterAction::_standardAction);
}
// Registers no fields: the callback comes from code through Init.
void CallbackAction::Reflect(engine::reflect::TypeBuilder<CallbackAction>&) {}

void SeriesAction::Fire() {
    for (size_t i = 0; i < _actions.size(); ++i) FireInner(_actions[i], "_actions entry");
}

engine::Ref<ActionBase> RandomSampleAction::RandomChoiceAction() const {
    if (_actions.empty()) return {};
    // The upper bound is exclusive, so three entries give index 0, 1 or 2; a bound one higher
    // could read past the end.
    return _actions[engine::Random::Range(0, static_cast<int>(_actions.size()))];
}

void RandomSampleAction::Fire() {
    // Tested before drawing so that the error names the empty list, not an empty entry.
    if (_actions.empty()) {
        engine::Log::Error("RandomSampleAction on '{}': _actions is empty; nothing fired",
                           transform().Path());
        return;
    }
    FireInner(RandomChoiceAction(), "the chosen _actions entry");
}

void RandomChanceAction::Fire() {
    // With PercentageChance at 30, draws 0 to 29 fire and 30 to 99 do not.
    if (engine::Random::Range(0, 100) < PercentageChance) FireInner(_action, "_action");
}

void OnceAction::Fire() {
    if (IsUsed) return;
    // Set before firing, so a tree that leads back here stops at the check above. An empty _action
    // still uses up the one fire.
    IsUsed = true;
    FireInner(_action, "_action");
}

void ToggleAction::Fire() {
    // The old state picks the branch, while the flip is already done when the inner action runs: a
    // nested fire takes the other branch.
    bool wasToggled = IsToggled;
    IsToggled = !IsToggled;
    if (wasToggled)
        FireInner(_disabledAction, "_disabledAction");
    else
        FireInner(_enabledAction, "_enabledAction");
}

void CooldownAction::Fire() {
    if (IsInCooldown) return;
    // In cooldown before the inner action runs, so an action tree that fires this one again
    // from inside does not loop.
    IsInCooldown = true;
    // The timer goes with this action (OnDestroy), so it holds a plain pointer: small enough for
    // the callback to be stored without an allocation.
    _timer =
        engine::World::Current().StartTimer(std::max(Delay, 0.f), [this] { IsInCooldown = false; });
    FireInner(_action, "_action");
}

void CooldownAction::OnDestroy() { _timer.Cancel(); }

void CooldownAction::ClearCooldown() {
    _timer.Cancel();
    IsInCooldown = false;
}

void DelayedAction::Fire() {
    // Drops handles of finished timers, so repeated fires do not grow the list without end.
    std::erase_if(_timers, [](const engine::TimerHandle& timer) { return !timer.IsActive(); });
    engine::Ref<DelayedAction> self(this);
    // Each fire adds its own timer: with _delay 1, fires at 0 and 0.4 seconds run the inner action
    // at 1 and 1.4. A negative delay counts as 0.
    _timers.push_back(engine::World::Current().StartTimer(std::max(_delay, 0.f), [self] {
        // _action is read when the timer ends, so a change made during the delay takes effect.
        if (DelayedAction* action = self.Get()) action->FireInner(action->_action, "_action");
    }));
}

void DelayedAction::OnDestroy() {
    for (engine::TimerHandle& timer : _timers) timer.Cancel();
    _timers.clear();
}

void ShiftSplitterAction::Fire() {
    if (engine::Input::GetKey(engine::KeyCode::LeftShift) ||
        engine::Input::GetKey(engine::KeyCode::RightShift))
        FireInner(_shiftAction, "_shiftAction");
    else
        FireInner(_standardAction, "_standardAction");
}

void CallbackAction::Fire() {
    // Calling an empty std::function throws, so a fire before Init does nothing.
    if (_callback) _callback();
}

} // namespace game
