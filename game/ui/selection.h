// Visibility of a group and a selection that keeps one item selected: the items find their
// context among their parents.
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

class SelectionContext final : public engine::Behaviour {
    MA_TYPE(SelectionContext)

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
    engine::Ref<SelectionContext> _context;
};

} // namespace game
