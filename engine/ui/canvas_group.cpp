/*
 * Folds the CanvasGroup components on an object and its ancestors into one GroupState.
 * EffectiveGroups recurses up to the root first and applies each object's groups on the way back
 * down, so a walk that already holds the parent's state can call ApplyGroups alone.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

#include <typeinfo>

namespace engine::ui {

MA_REGISTER(CanvasGroup, engine::Behaviour)

void CanvasGroup::Reflect(reflect::TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::_alpha)
        .Field("interactable", &CanvasGroup::_interactable)
        .Field("blocksRaycasts", &CanvasGroup::_blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::_ignoreParentGroups)
        .Method("SetAlpha", &CanvasGroup::SetAlpha)
        .Method("SetInteractable", &CanvasGroup::SetInteractable)
        .Method("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}

GroupState ApplyGroups(GroupState state, const GameObject& object) {
    for (auto& c : object.Components()) {
        const Component& component = *c;
        if (typeid(component) != typeid(CanvasGroup)) continue; // exact type: see exact_component.h
        auto* g = static_cast<const CanvasGroup*>(&component);
        if (!g->IsEnabled()) continue;
        // The reset comes before this group's own values are folded in, so it drops what was
        // inherited but keeps the group itself: inherited alpha 0.5 with own alpha 0.8 gives 0.8,
        // not 0.4.
        if (g->IgnoreParentGroups()) state = GroupState{};
        state.alpha *= g->Alpha();
        state.interactable = state.interactable && g->Interactable();
        state.blocksRaycasts = state.blocksRaycasts && g->BlocksRaycasts();
    }
    return state;
}

GroupState EffectiveGroups(const GameObject& object) {
    const GameObject* parent = object.Parent();
    return ApplyGroups(parent ? EffectiveGroups(*parent) : GroupState{}, object);
}

} // namespace engine::ui
