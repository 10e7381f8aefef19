/*
 * Runs a one-of-many selection through events. On waking, an item looks for a context on its own
 * object and then up its parents; its Select later hands the item to that context. The context
 * fires Deselected on the item it held, Selected on the new one, and then remembers it. The base
 * behaviour shows or hides a canvas group while leaving its game object active.
 */
#include "game/ui/selection.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {

MA_REGISTER(UIBehaviour, engine::Behaviour)
MA_REGISTER(UiSelectionContext, engine::Behaviour)
MA_REGISTER(SelectionItem, game::UIBehaviour)

void UIBehaviour::Reflect(engine::reflect::TypeBuilder<UIBehaviour>& t) {
    t.Method("SetActive", &UIBehaviour::SetActive);
}

void UiSelectionContext::Reflect(engine::reflect::TypeBuilder<UiSelectionContext>&) {}

void SelectionItem::Reflect(engine::reflect::TypeBuilder<SelectionItem>& t) {
    t.Field("Selected", &SelectionItem::Selected)
        .Field("Deselected", &SelectionItem::Deselected)
        .Method("Select", &SelectionItem::Select);
}

engine::ui::CanvasGroup* UIBehaviour::Group() {
    if (!_canvasGroup) _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
    return _canvasGroup.Get();
}

void UIBehaviour::SetActive(bool isActive) {
    if (auto* group = Group()) {
        group->SetAlpha(isActive ? 1.f : 0.f);
        group->SetBlocksRaycasts(isActive);
    }
}

void UiSelectionContext::Select(SelectionItem* item) {
    // Selecting the item already held fires its Deselected and then its Selected; a null item only
    // clears the selection.
    Deselect(_previewSelected.Get());
    if (item) item->Selected.Invoke();
    _previewSelected = item;
}

void UiSelectionContext::Deselect(SelectionItem* item) {
    if (item) item->Deselected.Invoke();
}

void SelectionItem::Awake() {
    UIBehaviour::Awake();
    // The nearest context wins, so nested groups keep separate selections.
    for (engine::GameObject* o = &gameObject(); o; o = o->Parent())
        if (auto* context = o->GetComponent<UiSelectionContext>()) {
            _context = context;
            return;
        }
    engine::Log::Warning("{} ({})", NO_CONTEXT, gameObject().Name());
}

void SelectionItem::Select() {
    if (auto* context = _context.Get()) context->Select(this);
}

} // namespace game
