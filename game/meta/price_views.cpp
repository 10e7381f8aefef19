/*
 * Draws prices by handing one price to a list of authored visualisers. PricePresentor and PriceUI
 * share the same path: each visualiser is asked whether it can show the price, is switched on or
 * off by the answer, and only then told to show it. A price that no visualiser accepts therefore
 * leaves them all inactive. The visualisers hold no price between calls, so a changed price or
 * balance shows up only when a presenter is called again.
 */
#include "game/meta/price_views.h"

#include "game/meta/currency.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <fmt/format.h>

namespace game {

MA_REGISTER_ABSTRACT(PriceVisualizerBase, engine::Behaviour)
MA_REGISTER(CurrencyPriceVisualizer, PriceVisualizerBase)
MA_REGISTER(FreePriceVisualizer, PriceVisualizerBase)
MA_REGISTER(PricePresentor, engine::Behaviour)
MA_REGISTER(PriceUI, engine::Behaviour)

void PriceVisualizerBase::Reflect(engine::reflect::TypeBuilder<PriceVisualizerBase>&) {}

void CurrencyPriceVisualizer::Reflect(engine::reflect::TypeBuilder<CurrencyPriceVisualizer>& t) {
    t.Field("_text", &CurrencyPriceVisualizer::_text)
        .Field("_textFormat", &CurrencyPriceVisualizer::_textFormat)
        .Field("_icon", &CurrencyPriceVisualizer::_icon)
        .Field("_canBuyColor", &CurrencyPriceVisualizer::_canBuyColor)
        .Field("_cannotBuyColor", &CurrencyPriceVisualizer::_cannotBuyColor);
}

void FreePriceVisualizer::Reflect(engine::reflect::TypeBuilder<FreePriceVisualizer>&) {}

void PricePresentor::Reflect(engine::reflect::TypeBuilder<PricePresentor>& t) {
    t.Field("_prices", &PricePresentor::_prices);
}

void PriceUI::Reflect(engine::reflect::TypeBuilder<PriceUI>& t) {
    t.Field("_prices", &PriceUI::_prices);
}

// The format is authored content, so it is parsed at run time and can throw. With a count of 250,
// "x{0}" gives "x250", while "{1}" asks for an argument that is not passed and falls back to
// "250".
std::string FormatCount(const std::string& format, int32_t count, const char* where) {
    try {
        return fmt::format(fmt::runtime(format), count);
    } catch (const fmt::format_error& e) {
        engine::Log::Error("{}: text format \"{}\" is not valid ({})", where, format, e.what());
        return std::to_string(count);
    }
}

void CurrencyPriceVisualizer::ShowPrice(const CurrencyPrice& price, bool canBuy) {
    if (auto* text = _text.Get()) {
        text->SetText(FormatCount(_textFormat, price.Count, "CurrencyPriceVisualizer"));
        text->SetColor(canBuy ? _canBuyColor : _cannotBuyColor);
    }
    // The icon keeps its previous sprite when the price names no currency.
    if (auto* icon = _icon.Get())
        if (auto* currency = price.GetCurrency()) icon->SetSprite(currency->ShopIcon.Get());
}

// Null is tested first because a dynamic_cast of null also gives null and would read as "not
// free".
bool FreePriceVisualizer::CanShowPrice(const IPrice* price) const {
    return !price || dynamic_cast<const Free*>(price);
}

namespace {

// Several visualisers may show the same price.
void ShowOnVisualizers(const std::vector<engine::Ref<PriceVisualizerBase>>& visualizers,
                       const IPrice* price, bool canBuy) {
    for (auto& ref : visualizers) {
        PriceVisualizerBase* visualizer = ref.Get();
        if (!visualizer) continue;
        bool shows = visualizer->CanShowPrice(price);
        visualizer->gameObject().SetActive(shows);
        if (shows) visualizer->Show(price, canBuy);
    }
}

} // namespace

// A null price counts as payable, in line with products that have no price.
void PricePresentor::UpdateView(const IPrice* price) {
    UpdateView(price, !price || price->IsCanBuy());
}

void PricePresentor::UpdateView(const IPrice* price, bool canBuy) {
    ShowOnVisualizers(_prices, price, canBuy);
}

void PriceUI::SetPrice(const IPrice* price, bool canBuy) {
    ShowOnVisualizers(_prices, price, canBuy);
}

} // namespace game
