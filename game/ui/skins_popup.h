// The skins shop: pages of skin cells with page buttons, opening on the page of the selected
// skin. Each cell shows the skin (its icon, or its colour) and one button: the price of a closed
// skin (disabled while it cannot be paid), "select" for an opened one, "selected" for the worn
// one. The popup may also hold shop item views (the hero's upgrades).
#pragma once
#include "game/ui/popup.h"

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace game {

class Currency;
class PriceUI;
class ShopItemUI;
class SkinData;
class SkinsPopup;

class SkinShopCell final : public engine::Behaviour {
    MA_TYPE(SkinShopCell)
    // Shows the skin at `index`; a negative index hides the cell.
    void Show(int32_t index);
    // The cell's button: buys a closed skin, selects an opened one.
    void Press();

private:
    int32_t _index = -1;
    engine::Ref<engine::ui::Image> _icon;
    engine::Ref<engine::ui::Text> _name;
    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::ui::Image> _buttonImage;
    engine::Ref<engine::ui::Text> _buttonLabel;
    engine::Ref<PriceUI> _price;
    engine::Ref<engine::GameObject> _selectedMarker;
    std::string _selectText = "select";
    std::string _selectedText = "selected";
    engine::Color _buyColor{0.3f, 0.7f, 0.35f, 1};
    engine::Color _selectColor{0.28f, 0.48f, 0.88f, 1};
    engine::Color _selectedColor{0.6f, 0.62f, 0.68f, 1};
};

class SkinsPopup final : public game::Popup {
    MA_TYPE(SkinsPopup)
    void NextPage();
    void PreviousPage();
    int32_t Page() const { return _page; }
    int32_t PageCount() const;
    // Redraws every cell and shop view (after a purchase or a selection).
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnAwake() override {}
    void OnStart() override;

private:
    void OnCoinsChanged(int32_t) { Refresh(); }
    void OnSkinChanged(SkinData*) { Refresh(); }
    void ShowPage(int32_t page);

    std::vector<engine::Ref<SkinShopCell>> _cells;
    engine::Ref<engine::ui::Text> _pageText;
    std::string _pageTextFormat = "{0}/{1}";
    std::vector<engine::Ref<ShopItemUI>> _shopItems;
    // Its changes redraw the prices.
    engine::Ref<Currency> _currency;
    int32_t _page = 0;
};

} // namespace game
