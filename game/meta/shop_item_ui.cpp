/*
 * Drives shop item views from the state of their items: enabling a view tries the unlock and the
 * reward, then Refresh rewrites price, button and level text. A click goes through
 * ShopItemUI::Select, which hands a locked item to the SelectionContext or tries to buy an
 * unlocked one and refreshes on success. The context remembers the view selected last, so that
 * choosing another can first deselect it. References left empty are skipped.
 */
#include "game/meta/shop_item_ui.h"

#include "game/meta/price_views.h"
#include "game/meta/shop_item.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

#include <fmt/format.h>

namespace game {

MA_REGISTER(SelectionContext, engine::Behaviour)
MA_REGISTER(ShopItemUI, engine::Behaviour)
MA_REGISTER(UnlockableShopItemUI, engine::Behaviour)

void SelectionContext::Reflect(engine::reflect::TypeBuilder<SelectionContext>& t) {
    t.Field("Context", &SelectionContext::Context);
}

void ShopItemUI::Reflect(engine::reflect::TypeBuilder<ShopItemUI>& t) {
    t.Field("Item", &ShopItemUI::Item)
        .Field("SelectContext", &ShopItemUI::SelectContext)
        .Field("PriceVisualizer", &ShopItemUI::PriceVisualizer)
        .Field("Selection", &ShopItemUI::Selection)
        .Field("Button", &ShopItemUI::Button)
        .Field("LevelText", &ShopItemUI::LevelText)
        .Field("LevelTextFormat", &ShopItemUI::LevelTextFormat)
        .Method("Select", &ShopItemUI::Select);
}

void UnlockableShopItemUI::Reflect(engine::reflect::TypeBuilder<UnlockableShopItemUI>& t) {
    t.Field("AttachedItem", &UnlockableShopItemUI::AttachedItem);
}

void SelectionContext::Start() {
    for (auto& ref : Context) {
        ShopItemUI* view = ref.Get();
        if (!view) continue;
        ShopItem* item = view->Item.Get();
        // Goes through Select instead of only showing the marker, so that _previewSelected is set
        // and the next choice has a view to deselect. The item's own Select runs again here too.
        if (item && item->Selected && item->Selected->IsSelected())
            Select(*view);
        else
            view->ShowSelection(false);
    }
}

void SelectionContext::Select(ShopItemUI& view) {
    // The old choice is let go before the new one is made; in the reverse order, choosing the same
    // view twice would leave it deselected with its marker hidden.
    if (ShopItemUI* previous = _previewSelected.Get()) {
        ShopItem* item = previous->Item.Get();
        if (item && item->Selected) {
            item->Selected->Deselect();
            previous->ShowSelection(false);
        }
    }
    if (ShopItem* item = view.Item.Get(); item && item->Selected) item->Selected->Select();
    view.ShowSelection(true);
    _previewSelected = &view;
}

void ShopItemUI::OnEnable() {
    if (ShopItem* item = Item.Get(); item && item->IsUnlockable) {
        item->TryUnlock();
        item->TryEarnReward();
    }
    // Comes last so that the view shows the state the unlock attempt left.
    Refresh();
}

// The price shown is what the next purchase pays.
void ShopItemUI::Refresh() {
    ShopItem* item = Item.Get();
    if (!item) return;
    bool unlocked = item->IsUnlocked();
    bool canBuy = item->CanBuy();
    if (PriceUI* price = PriceVisualizer.Get()) {
        price->gameObject().SetActive(unlocked);
        if (unlocked) price->SetPrice(item->NextPrice(), canBuy);
    }
    // A locked item keeps its button live even when it cannot be paid, since Select then only
    // picks it in the context.
    if (auto* button = Button.Get()) button->SetInteractable(!unlocked || canBuy);
    if (auto* text = LevelText.Get(); text && item->IsUpgradable) {
        // The index counts from 0: index 0 of 5 products gives step 1 and steps 5, shown as "1/5"
        // by the default format.
        int32_t step = item->CurrentUpgradeIndex() + 1,
                steps = int32_t(item->UpgradeProducts.size());
        // The format is authored text, checked only at run time. A bad one such as "{2}" throws,
        // and the bare step is shown instead.
        try {
            text->SetText(fmt::format(fmt::runtime(LevelTextFormat), step, steps));
        } catch (const fmt::format_error&) {
            text->SetText(std::to_string(step));
        }
    }
}

void ShopItemUI::Select() {
    ShopItem* item = Item.Get();
    if (!item) return;
    if (!item->IsUnlocked()) {
        if (auto* context = SelectContext.Get()) context->Select(*this);
        return;
    }
    // CanBuy is asked again at the click, as the button's state dates from the last Refresh.
    if (item->CanBuy() && ShopHandler::TryBuy(*item)) Refresh();
}

void ShopItemUI::ShowSelection(bool shown) {
    if (auto* marker = Selection.Get()) marker->SetActive(shown);
}

const IProduct* UnlockableShopItemUI::CurrentProduct() const {
    ShopItem* item = AttachedItem.Get();
    return item ? item->GetProduct() : nullptr;
}

} // namespace game
