// Presenters that keep a view in step with a currency: a counter showing its balance, or a
// progress view showing the balance against its starting amount.
#pragma once
#include "game/meta/currency.h"
#include "game/ui/counters.h"

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/image.h"

namespace game {

class CurrencyPresenterBase : public engine::Behaviour {
    MA_TYPE(CurrencyPresenterBase)

    // Subscribed from creation to destruction: a disabled presenter still follows changes.
    void Awake() override;
    void OnDestroy() override;
    void Start() override { OnCurrencyCountChanged(0); }

    engine::Ref<Currency> ObservedCurrency;

protected:
    virtual void OnCurrencyCountChanged(int32_t difference) = 0;

private:
    engine::Ref<Currency> _subscribed;
};

class CurrencyCounterPresenter final : public CurrencyPresenterBase {
    MA_TYPE(CurrencyCounterPresenter)

protected:
    // Shows the new balance; the difference itself is not used.
    void OnCurrencyCountChanged(int32_t difference) override;

private:
    engine::Ref<CounterViewBase> _counter;
};

class CurrencyProgressPresenter final : public CurrencyPresenterBase {
    MA_TYPE(CurrencyProgressPresenter)

    void Show();
    void Hide();
    void OnGameStarted();

protected:
    // Count / StartCount; a currency that starts at 0 shows as full while it has any, else
    // empty.
    void OnCurrencyCountChanged(int32_t difference) override;

private:
    engine::Ref<engine::ui::Image> _progressVisualizer; // a filled image
};

} // namespace game
