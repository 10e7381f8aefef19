// ActionBase: what happens when a trigger, another action, an authored event list ("method":
// "Fire") or game code fires it. Each kind overrides Fire; a tree of actions is a tree of
// objects, one action per object, each referring to the objects of the actions it fires.
#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"

namespace game {

class ActionBase : public engine::Behaviour {
    MA_TYPE(ActionBase)
    virtual void Fire();

protected:
    // Fires an inner action; an empty reference is a content error, reported with the field's
    // name instead of firing nothing silently.
    void FireInner(const engine::Ref<ActionBase>& action, const char* field) const;
};

} // namespace game
