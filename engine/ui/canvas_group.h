// CanvasGroup: alpha, interactable and blocks-input flags for an element and everything under
// it. Nested groups multiply their alphas and AND their flags, unless a group ignores its
// parents. A disabled group has no effect.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class CanvasGroup final : public Behaviour {
    MA_TYPE(CanvasGroup)

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

private:
    float _alpha = 1.f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

// What the groups above an element (and on it) allow.
struct GroupState {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// The state under `object`, given the state of its parent.
GroupState ApplyGroups(GroupState parent, const GameObject& object);
// The state of `object` from its canvas root down (walks the parents).
GroupState EffectiveGroups(const GameObject& object);

} // namespace engine::ui
