// Price views: visualisers that each show one kind of price, and the presenters that pick,
// among their authored visualisers, those that can show a given price.
#pragma once
#include "game/meta/price.h"

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <string>
#include <vector>

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

class PriceVisualizerBase : public engine::Behaviour {
    MA_TYPE(PriceVisualizerBase)
    virtual bool CanShowPrice(const IPrice* price) const = 0;
    virtual void Show(const IPrice* price, bool canBuy) = 0;
};

// Shows only prices of type T.
template <class T>
class PriceVisualizer : public PriceVisualizerBase {
public:
    bool CanShowPrice(const IPrice* price) const override {
        auto* typed = dynamic_cast<const T*>(price);
        return typed && CanShow(*typed);
    }
    void Show(const IPrice* price, bool canBuy) override {
        if (auto* typed = dynamic_cast<const T*>(price)) ShowPrice(*typed, canBuy);
    }

protected:
    virtual bool CanShow(const T&) const { return true; }
    virtual void ShowPrice(const T& price, bool canBuy) = 0;
};

class CurrencyPriceVisualizer final : public PriceVisualizer<CurrencyPrice> {
    MA_TYPE(CurrencyPriceVisualizer)

protected:
    void ShowPrice(const CurrencyPrice& price, bool canBuy) override;

private:
    engine::Ref<engine::ui::Text> _text;
    std::string _textFormat = "x{0}";
    engine::Ref<engine::ui::Image> _icon;
    engine::Color _canBuyColor{1, 1, 1, 1};
    engine::Color _cannotBuyColor{1, 0, 0, 1};
};

// Shows an empty price or a Free one; its authored content is the free label.
class FreePriceVisualizer final : public PriceVisualizerBase {
    MA_TYPE(FreePriceVisualizer)
    bool CanShowPrice(const IPrice* price) const override;
    void Show(const IPrice*, bool) override {}
};

// Activates the visualisers that can show the price (and shows it on each), deactivates the
// others.
class PricePresentor : public engine::Behaviour {
    MA_TYPE(PricePresentor)
    // canBuy from the price itself.
    void UpdateView(const IPrice* price);
    void UpdateView(const IPrice* price, bool canBuy);

private:
    std::vector<engine::Ref<PriceVisualizerBase>> _prices;
};

class PriceUI : public engine::Behaviour {
    MA_TYPE(PriceUI)
    void SetPrice(const IPrice* price, bool canBuy);

private:
    std::vector<engine::Ref<PriceVisualizerBase>> _prices;
};

// The text of an authored format such as "x{0}" with one number; a bad format is reported
// and the bare number shown.
std::string FormatCount(const std::string& format, int32_t count, const char* where);

} // namespace game
