// Visibility of a group and a selection that keeps one item selected: the items find their
// context among their parents. (The context is UiSelectionContext: the shop's SelectionContext,
// which selects shop item views, already has the plain name.)
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/event_list.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/canvas_group.h"

namespace game {

class UIBehaviour : public engine::Behaviour {
    MA_TYPE(UIBehaviour)

    void Awake() override { _canvasGroup = GetComponent<engine::ui::CanvasGroup>(); }
    engine::ui::CanvasGroup* Group();
    // Alpha 1 or 0 and blocks-input on or off; interactable is left as it is.
    void SetActive(bool isActive);

private:
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
};

class SelectionItem;

class UiSelectionContext final : public engine::Behaviour {
    MA_TYPE(UiSelectionContext)

    void Select(SelectionItem* item);
    void Deselect(SelectionItem* item);
    SelectionItem* PreviewSelected() const { return _previewSelected.Get(); }

private:
    engine::Ref<SelectionItem> _previewSelected;
};

class SelectionItem final : public UIBehaviour {
    MA_TYPE(SelectionItem)

    static constexpr const char* NO_CONTEXT = "у выбераемого айтема нету контекста";

    void Awake() override;
    void Select();

    engine::EventList Selected;
    engine::EventList Deselected;

private:
    engine::Ref<UiSelectionContext> _context;
};

} // namespace game
