// Triggers decide when an action fires: on the first frame, every frame, or on a named input
// button. The physical triggers (contacts) are in physical_triggers.h.
#pragma once
#include "game/utilities/action_base.h"

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <string>
#include <vector>

namespace game {

class TriggerBase : public engine::Behaviour {
    MA_TYPE(TriggerBase)
    // Fires Action if one is set; nothing otherwise.
    void FireAction();

    engine::Ref<ActionBase> Action;
};

class StartTrigger : public TriggerBase {
    MA_TYPE(StartTrigger)

protected:
    void Start() override { FireAction(); }
};

// Fires each time its object is enabled: on creation, and again when a reused effect plays.
class EnableTrigger : public TriggerBase {
    MA_TYPE(EnableTrigger)

protected:
    void OnEnable() override { FireAction(); }
};

class UpdateTrigger : public TriggerBase {
    MA_TYPE(UpdateTrigger)

protected:
    void Update() override { FireAction(); }
};

// Fires on a button of content/input.json: in the frame it is released (Up), pressed (Down),
// or in every frame it is held (Hold).
class ButtonTrigger : public TriggerBase {
    MA_TYPE(ButtonTrigger)
    enum class Mode : int32_t { Up = 0, Down = 1, Hold = 2 };

    // Each is its button test while `_mode` is its own mode, and false otherwise.
    bool IsButtonUp() const;
    bool IsButtonDown() const;
    bool IsButtonHeld() const;

    std::string _buttonName = "Fire 1";
    Mode _mode = Mode::Down;

protected:
    void Update() override;
};

// Fires the actions of several triggers at once. Left empty in content, it takes every trigger
// on its object and its children when it wakes (what a designer gets by resetting it).
class TriggerGroup : public engine::Behaviour {
    MA_TYPE(TriggerGroup)
    void FireAll();

    std::vector<engine::Ref<TriggerBase>> _triggers;

protected:
    void Awake() override;
};

} // namespace game
