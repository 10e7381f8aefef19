/*
 * Carries health changes from a Damageable to an image. The OnHPChange signal calls HealthBar,
 * which reads the maximum and the health and passes both to the progress bar; the bar stores the
 * maximum first and then sets the fill.
 */
#include "game/units/health_bar.h"

#include "game/damage/damageable.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace game {

MA_REGISTER_ABSTRACT(ProgressBarBase, engine::Behaviour)
MA_REGISTER(FillProgressBar, ProgressBarBase)
MA_REGISTER(HealthBar, engine::Behaviour)

void ProgressBarBase::Reflect(engine::reflect::TypeBuilder<ProgressBarBase>& t) {
    t.Field("MaxValue", &ProgressBarBase::MaxValue).Field("CurValue", &ProgressBarBase::CurValue);
}

void FillProgressBar::Reflect(engine::reflect::TypeBuilder<FillProgressBar>& t) {
    t.Field("_fill", &FillProgressBar::_fill);
}

// The subscription moves to the new damageable only when Init is next called.
void HealthBar::SetDamageable(Damageable* damageable) { _damageable.Reset(damageable); }

void HealthBar::Reflect(engine::reflect::TypeBuilder<HealthBar>& t) {
    t.Field("_damageable", &HealthBar::_damageable).Method("Init", &HealthBar::Init);
}

void FillProgressBar::SetFill(engine::ui::Image* fill) { _fill.Reset(fill); }

void FillProgressBar::UpdateProgressBar(float value) {
    // Avoids dividing by zero; the fill and the object's active state stay as they were.
    if (MaxValue == 0) return;
    CurValue = value;
    float amount = value / MaxValue;
    if (engine::ui::Image* fill = _fill.Get()) fill->SetFillAmount(amount);
    // With a maximum of 50, a value of 20 fills 0.4 and shows the object, while 0 hides it.
    // Nothing here unsubscribes on hiding, so a later rise in health can show it again.
    gameObject().SetActive(amount > 0);
}

void HealthBar::Awake() { _progressBar.Reset(GetComponent<ProgressBarBase>()); }

// If this runs before Awake has found the progress bar, nothing is drawn yet, but the subscription
// holds and Start refreshes the display.
void HealthBar::Init() {
    Damageable* damageable = _damageable.Get();
    if (!damageable) return;
    if (_subscribedTo.Get() != damageable) {
        Unsubscribe();
        damageable->OnHPChange.Subscribe(
            engine::Delegate<void(int32_t)>::Bind(this, &HealthBar::UpdateProgressBar));
        _subscribedTo.Reset(damageable);
    }
    UpdateProgressBar(damageable->HP());
}

void HealthBar::UpdateProgressBar(int32_t) {
    Damageable* damageable = _damageable.Get();
    ProgressBarBase* bar = _progressBar.Get();
    if (damageable && bar)
        bar->SetupProgressbar(float(damageable->MAXHp()), float(damageable->HP()));
}

void HealthBar::Unsubscribe() {
    if (Damageable* damageable = _subscribedTo.Get())
        damageable->OnHPChange.Unsubscribe(
            engine::Delegate<void(int32_t)>::Bind(this, &HealthBar::UpdateProgressBar));
    _subscribedTo.Reset();
}

void HealthBar::OnDestroy() { Unsubscribe(); }

} // namespace game
