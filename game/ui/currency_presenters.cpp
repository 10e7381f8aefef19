/*
 * Keeps a counter or a fill image matched to a currency by listening to its CountChanged signal.
 * The base class owns the subscription, and the derived classes only redraw. They read the balance
 * afresh each time and ignore the reported difference, which is why Start and OnGameStarted can
 * force a redraw by passing 0.
 */
#include "game/ui/currency_presenters.h"

#include "engine/core/game_object.h"

#include <algorithm>

namespace game {

MA_REGISTER_ABSTRACT(CurrencyPresenterBase, engine::Behaviour)
MA_REGISTER(CurrencyCounterPresenter, game::CurrencyPresenterBase)
MA_REGISTER(CurrencyProgressPresenter, game::CurrencyPresenterBase)

void CurrencyPresenterBase::Reflect(engine::reflect::TypeBuilder<CurrencyPresenterBase>& t) {
    t.Field("ObservedCurrency", &CurrencyPresenterBase::ObservedCurrency);
}

void CurrencyCounterPresenter::Reflect(engine::reflect::TypeBuilder<CurrencyCounterPresenter>& t) {
    t.Field("_counter", &CurrencyCounterPresenter::_counter);
}

void CurrencyProgressPresenter::Reflect(
    engine::reflect::TypeBuilder<CurrencyProgressPresenter>& t) {
    t.Field("_progressVisualizer", &CurrencyProgressPresenter::_progressVisualizer)
        .Method("Show", &CurrencyProgressPresenter::Show)
        .Method("Hide", &CurrencyProgressPresenter::Hide)
        .Method("OnGameStarted", &CurrencyProgressPresenter::OnGameStarted);
}

using Changed = Currency::CurrencyDifferentChange::Handler;

void CurrencyPresenterBase::Awake() {
    // Remembers which currency was subscribed to, so OnDestroy unsubscribes from that same one
    // even if ObservedCurrency has been changed since. ObservedCurrency has to be set before this
    // runs for changes to be followed.
    _subscribed = ObservedCurrency;
    if (auto* currency = _subscribed.Get())
        currency->CountChanged.Subscribe(
            Changed::Bind(this, &CurrencyPresenterBase::OnCurrencyCountChanged));
}

void CurrencyPresenterBase::OnDestroy() {
    if (auto* currency = _subscribed.Get())
        currency->CountChanged.Unsubscribe(
            Changed::Bind(this, &CurrencyPresenterBase::OnCurrencyCountChanged));
}

void CurrencyCounterPresenter::OnCurrencyCountChanged(int32_t) {
    if (auto* counter = _counter.Get(); counter && ObservedCurrency)
        counter->UpdateValue(ObservedCurrency->Count());
}

void CurrencyProgressPresenter::OnCurrencyCountChanged(int32_t) {
    auto* view = _progressVisualizer.Get();
    auto* currency = ObservedCurrency.Get();
    if (!view || !currency) return;
    // With a start of 200, a balance of 50 fills 0.25, and 300 gives 1.5, clamped to 1. The casts
    // keep the fraction that integer division would drop; a start of 0 is handled apart to avoid
    // dividing by it.
    int32_t start = currency->StartCount;
    float progress =
        start != 0 ? float(currency->Count()) / float(start) : (currency->Count() > 0 ? 1.f : 0.f);
    view->SetFillAmount(std::clamp(progress, 0.f, 1.f));
}

void CurrencyProgressPresenter::Show() {
    if (auto* view = _progressVisualizer.Get()) view->gameObject().SetActive(true);
}

void CurrencyProgressPresenter::Hide() {
    // Hides the view's object only; the subscription stays, so the fill is still updated while
    // hidden.
    if (auto* view = _progressVisualizer.Get()) view->gameObject().SetActive(false);
}

void CurrencyProgressPresenter::OnGameStarted() {
    Show();
    OnCurrencyCountChanged(0);
}

} // namespace game
