// Shop views: ShopItemUI shows one shop item with the price its next purchase pays and buys it
// from its button; SelectionContext keeps one of its views selected (the selected skin);
// UnlockableShopItemUI keeps the product an item view shows.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine

namespace game {

class PriceUI;
class ShopItem;
class ShopItemUI;
class IProduct;

class SelectionContext final : public engine::Behaviour {
    MA_TYPE(SelectionContext)
    // Selects the views whose item reports itself selected, hides the other markers.
    void Start() override;
    // Deselects the view selected before, then selects this one.
    void Select(ShopItemUI& view);
    ShopItemUI* Selected() const { return _previewSelected.Get(); }

    std::vector<engine::Ref<ShopItemUI>> Context;

private:
    engine::Ref<ShopItemUI> _previewSelected;
};

class ShopItemUI final : public engine::Behaviour {
    MA_TYPE(ShopItemUI)
    // Opening the view is when an item whose conditions match unlocks and pays its unlock
    // reward, so the player sees it happen.
    void OnEnable() override;
    // The button: a locked item is selected in its context; an unlocked one is bought when the
    // purchase can be paid.
    void Select();
    void Refresh();
    void ShowSelection(bool shown);

    engine::Ref<ShopItem> Item;
    engine::Ref<SelectionContext> SelectContext;
    engine::Ref<PriceUI> PriceVisualizer;
    engine::Ref<engine::GameObject> Selection;
    // Optional: disabled while nothing can be bought.
    engine::Ref<engine::ui::Button> Button;
    // Optional: an upgrade track's step as "{0}" of "{1}" (1-based).
    engine::Ref<engine::ui::Text> LevelText;
    std::string LevelTextFormat = "{0}/{1}";
};

class UnlockableShopItemUI final : public engine::Behaviour {
    MA_TYPE(UnlockableShopItemUI)
    // The product the item owns now; null without an item.
    const IProduct* CurrentProduct() const;

    engine::Ref<ShopItem> AttachedItem;
};

} // namespace game
