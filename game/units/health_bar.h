// Health bars: HealthBar shows a Damageable's health on the progress bar on its object;
// ProgressBarBase is a bar with a maximum and a current value; FillProgressBar shows the value
// as an image's fill amount and hides its object while empty, so a unit at zero health shows
// no bar.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <cstdint>

namespace engine::ui {
class Image;
}

namespace game {

class Damageable;

class ProgressBarBase : public engine::Behaviour {
    MA_TYPE(ProgressBarBase)

    void SetupProgressbar(float max, float cur) {
        MaxValue = max;
        UpdateProgressBar(cur);
    }
    virtual void UpdateProgressBar(float value) = 0;

    float MaxValue = 0;
    float CurValue = 0;
};

class FillProgressBar final : public ProgressBarBase {
    MA_TYPE(FillProgressBar)

    // Nothing while the maximum is 0; the bar's object is active only while the fill is above 0.
    void UpdateProgressBar(float value) override;
    engine::ui::Image* Fill() const { return _fill.Get(); }
    void SetFill(engine::ui::Image* fill);

private:
    engine::Ref<engine::ui::Image> _fill;
};

class HealthBar final : public engine::Behaviour {
    MA_TYPE(HealthBar)

    // Follows the damageable's health changes and shows its health now. Calling it again only
    // refreshes the bar.
    void Init();
    // Reads the maximum and the health afresh (the argument is not used).
    void UpdateProgressBar(int32_t value);

    void SetDamageable(Damageable* damageable);
    ProgressBarBase* ProgressBar() const { return _progressBar.Get(); }

    void Awake() override;
    // A bar shows its damageable from its first frame, also on units that nothing initialises
    // (a breakable prop, a unit the level does not set up): a player expects every bar to work.
    void Start() override { Init(); }
    void OnDestroy() override;

private:
    void Unsubscribe();

    engine::Ref<Damageable> _damageable;
    engine::Ref<ProgressBarBase> _progressBar;
    engine::Ref<Damageable> _subscribedTo;
};

} // namespace game
