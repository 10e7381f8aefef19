/*
 * Pages through the configured skins with a fixed set of reusable cells. The popup turns its page
 * number into skin indices and passes one to each cell, which looks up the skin and redraws itself
 * from the skin's open, selected and affordable state. A press goes to SkinsShop, and the
 * resulting selection or coin change comes back through the subscriptions made in OnEnable, which
 * redraw the whole page.
 */
#include "game/ui/skins_popup.h"

#include "game/audio/sound_player.h"
#include "game/meta/currency.h"
#include "game/meta/price_views.h"
#include "game/meta/shop_item_ui.h"
#include "game/meta/skins.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

MA_REGISTER(SkinShopCell, engine::Behaviour)
MA_REGISTER(SkinsPopup, game::Popup)

void SkinShopCell::Reflect(engine::reflect::TypeBuilder<SkinShopCell>& t) {
    t.Field("_icon", &SkinShopCell::_icon)
        .Field("_name", &SkinShopCell::_name)
        .Field("_button", &SkinShopCell::_button)
        .Field("_buttonImage", &SkinShopCell::_buttonImage)
        .Field("_buttonLabel", &SkinShopCell::_buttonLabel)
        .Field("_price", &SkinShopCell::_price)
        .Field("_selectedMarker", &SkinShopCell::_selectedMarker)
        .Field("_selectText", &SkinShopCell::_selectText)
        .Field("_selectedText", &SkinShopCell::_selectedText)
        .Method("Press", &SkinShopCell::Press);
}

void SkinsPopup::Reflect(engine::reflect::TypeBuilder<SkinsPopup>& t) {
    t.Field("_cells", &SkinsPopup::_cells)
        .Field("_pageText", &SkinsPopup::_pageText)
        .Field("_pageTextFormat", &SkinsPopup::_pageTextFormat)
        .Field("_shopItems", &SkinsPopup::_shopItems)
        .Field("_currency", &SkinsPopup::_currency)
        .Method("NextPage", &SkinsPopup::NextPage)
        .Method("PreviousPage", &SkinsPopup::PreviousPage);
}

// ---------------------------------------------------------------- cell

void SkinShopCell::Show(int32_t index) {
    _index = index;
    SkinsConfig* config = SkinsConfig::InstanceOrNull();
    SkinData* skin = nullptr;
    // Indices past the last skin are expected: they are the spare cells of a last page that is not
    // full.
    if (config && index >= 0 && index < config->SkinCount()) {
        try {
            skin = config->GetSkin(index);
        } catch (const SkinLookupError& e) {
            // A failed lookup is logged and leaves the skin null, so this one cell hides and the
            // rest of the page still draws.
            engine::Log::Error("skins shop: {}", e.what());
        }
    }
    gameObject().SetActive(skin != nullptr);
    if (!skin) return;

    if (auto* icon = _icon.Get()) {
        // Without an icon of its own the skin shows as the authored sprite in its colour.
        if (skin->Icon) icon->SetSprite(skin->Icon.Get());
        // The colour is set in both cases because a cell serves many skins: a tint left from an
        // earlier page would stain the next icon. White shows the sprite unchanged.
        icon->SetColor(skin->Icon ? engine::Color{1, 1, 1, 1} : skin->Material.color);
    }
    if (auto* name = _name.Get()) name->SetText(skin->Name());
    bool open = SkinsManager::IsSkinOpen(index);
    // An unopened skin is not marked as selected, even if the saved selection points at it.
    bool selected = open && SkinsManager::SelectedSkinIndex() == index;
    bool canBuy = SkinsShop::CanBuy(index);
    if (auto* marker = _selectedMarker.Get()) marker->SetActive(selected);
    if (auto* price = _price.Get()) {
        price->gameObject().SetActive(!open);
        // An opened skin has its price hidden, so the price is filled in only for a closed one;
        // canBuy is passed along with it.
        if (!open) price->SetPrice(skin->ShopDefaultPrice.get(), canBuy);
    }
    if (auto* label = _buttonLabel.Get()) {
        label->gameObject().SetActive(open);
        label->SetText(selected ? _selectedText : _selectText);
    }
    // Selected is tested first because a selected skin is also open and would otherwise take the
    // select colour.
    if (auto* image = _buttonImage.Get())
        image->SetColor(selected ? _selectedColor : open ? _selectColor : _buyColor);
    if (auto* button = _button.Get()) button->SetInteractable(canBuy);
}

void SkinShopCell::Press() {
    SoundPlayer::PlaySoundFx("Click");
    // The index is -1 until the first Show, so an early press only clicks.
    if (_index >= 0) SkinsShop::TryBuy(_index);
    // The selection change redraws the popup; a refused purchase leaves it as it was.
}

// ---------------------------------------------------------------- popup

int32_t SkinsPopup::PageCount() const {
    SkinsConfig* config = SkinsConfig::InstanceOrNull();
    int32_t perPage = std::max<int32_t>(int32_t(_cells.size()), 1);
    int32_t skins = config ? config->SkinCount() : 0;
    // Rounds up so that a partly filled page counts: 10 skins in 4 cells give (10 + 3) / 4 = 3
    // pages. With no skins the result is still 1, which keeps the modulo and the clamp of the
    // paging methods valid.
    return std::max<int32_t>((skins + perPage - 1) / perPage, 1);
}

void SkinsPopup::OnStart() {
    int32_t perPage = std::max<int32_t>(int32_t(_cells.size()), 1);
    // Skin 9 with 4 cells opens page 2, the one showing skins 8 to 11.
    ShowPage(SkinsManager::SelectedSkinIndex() / perPage);
}

void SkinsPopup::OnEnable() {
    SkinsManager::SelectedSkinChange().Subscribe(
        engine::Delegate<void(SkinData*)>::Bind(this, &SkinsPopup::OnSkinChanged));
    if (auto* currency = _currency.Get())
        currency->CountChanged.Subscribe(
            engine::Delegate<void(int32_t)>::Bind(this, &SkinsPopup::OnCoinsChanged));
}

// The delegates must bind the same object and methods as in OnEnable to match the subscriptions
// being removed.
void SkinsPopup::OnDisable() {
    SkinsManager::SelectedSkinChange().Unsubscribe(
        engine::Delegate<void(SkinData*)>::Bind(this, &SkinsPopup::OnSkinChanged));
    if (auto* currency = _currency.Get())
        currency->CountChanged.Unsubscribe(
            engine::Delegate<void(int32_t)>::Bind(this, &SkinsPopup::OnCoinsChanged));
}

void SkinsPopup::NextPage() {
    SoundPlayer::PlaySoundFx("Click");
    ShowPage((_page + 1) % PageCount());
}

void SkinsPopup::PreviousPage() {
    SoundPlayer::PlaySoundFx("Click");
    // Adding the page count before subtracting keeps the value from going negative: from page 0 of
    // 3, (0 + 3 - 1) % 3 gives 2.
    ShowPage((_page + PageCount() - 1) % PageCount());
}

void SkinsPopup::ShowPage(int32_t page) {
    _page = std::clamp(page, 0, PageCount() - 1);
    Refresh();
}

void SkinsPopup::Refresh() {
    int32_t perPage = int32_t(_cells.size());
    // Page 2 with 4 cells asks for skins 8 to 11; if there are 10 skins, the last two cells hide.
    for (int32_t i = 0; i < perPage; ++i)
        if (SkinShopCell* cell = _cells[size_t(i)].Get()) cell->Show(_page * perPage + i);
    if (auto* text = _pageText.Get()) {
        // The format is a reflected field, parsed at run time, so a malformed one throws; the bare
        // page number is shown then. Pages count from 0 inside and from 1 on screen.
        try {
            text->SetText(fmt::format(fmt::runtime(_pageTextFormat), _page + 1, PageCount()));
        } catch (const fmt::format_error&) {
            text->SetText(std::to_string(_page + 1));
        }
    }
    for (auto& ref : _shopItems)
        if (ShopItemUI* view = ref.Get()) view->Refresh();
}

} // namespace game
