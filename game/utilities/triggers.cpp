/*
 * Turns moments in an object's life and input buttons into calls of FireAction, which runs the one
 * referenced action. TriggerGroup calls FireAction directly on its members, so a ButtonTrigger in
 * a group fires without its button being tested. FireAction and FireAll are also exposed by name
 * through reflection.
 */
#include "game/utilities/triggers.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"

namespace game {

MA_REGISTER_ABSTRACT(TriggerBase, engine::Behaviour)
MA_REGISTER(StartTrigger, TriggerBase)
MA_REGISTER(EnableTrigger, TriggerBase)
MA_REGISTER(UpdateTrigger, TriggerBase)
MA_REGISTER(ButtonTrigger, TriggerBase)
MA_ENUM(ButtonTrigger::Mode, {"Up", ButtonTrigger::Mode::Up}, {"Down", ButtonTrigger::Mode::Down},
        {"Hold", ButtonTrigger::Mode::Hold})
MA_REGISTER(TriggerGroup, engine::Behaviour)

void TriggerBase::Reflect(engine::reflect::TypeBuilder<TriggerBase>& t) {
    t.Field("Action", &TriggerBase::Action).Method("FireAction", &TriggerBase::FireAction);
}
void StartTrigger::Reflect(engine::reflect::TypeBuilder<StartTrigger>&) {}
void EnableTrigger::Reflect(engine::reflect::TypeBuilder<EnableTrigger>&) {}
void UpdateTrigger::Reflect(engine::reflect::TypeBuilder<UpdateTrigger>&) {}
void ButtonTrigger::Reflect(engine::reflect::TypeBuilder<ButtonTrigger>& t) {
    t.Field("_buttonName", &ButtonTrigger::_buttonName).Field("_mode", &ButtonTrigger::_mode);
}
void TriggerGroup::Reflect(engine::reflect::TypeBuilder<TriggerGroup>& t) {
    t.Field("_triggers", &TriggerGroup::_triggers).Method("FireAll", &TriggerGroup::FireAll);
}

void TriggerBase::FireAction() {
    if (ActionBase* action = Action.Get()) action->Fire();
}

bool ButtonTrigger::IsButtonUp() const {
    return _mode == Mode::Up && engine::Input::GetButtonUp(_buttonName);
}
bool ButtonTrigger::IsButtonDown() const {
    return _mode == Mode::Down && engine::Input::GetButtonDown(_buttonName);
}
bool ButtonTrigger::IsButtonHeld() const {
    return _mode == Mode::Hold && engine::Input::GetButton(_buttonName);
}

// Each test checks `_mode` first, so no more than one can pass and the action fires at most once a
// frame.
void ButtonTrigger::Update() {
    if (IsButtonUp() || IsButtonDown() || IsButtonHeld()) FireAction();
}

void TriggerGroup::Awake() {
    // A list with any entry counts as authored and is not added to, even if its entries resolve to
    // nothing.
    if (!_triggers.empty()) return;
    for (TriggerBase* trigger : gameObject().GetComponentsInChildren<TriggerBase>(true))
        _triggers.emplace_back(trigger);
}

void TriggerGroup::FireAll() {
    // Indexing and rereading the size keep the loop valid if a fired action changes the list,
    // which could invalidate iterators.
    for (size_t i = 0; i < _triggers.size(); ++i)
        if (TriggerBase* trigger = _triggers[i].Get()) trigger->FireAction();
}

} // namespace game
