// KillCoinFlight (on the HUD's coin counter): when an enemy dies, a few coins rise from where it
// fell on screen and fly into the counter's icon, so the coins a kill pays are seen going in.
// The coins are clones of an authored template laid out under `_layer`, a rectangle covering the
// screen; each is put away when it arrives and flies again for a later kill.
#pragma once
#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/rect_transform.h"

#include <vector>

namespace game {

class Damageable;

class KillCoinFlight final : public engine::Behaviour {
    MA_TYPE(KillCoinFlight)

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Sends the coins of one kill from the screen point of `worldPoint`.
    void Launch(const engine::Vec3& worldPoint);
    int Flying() const { return static_cast<int>(_coins.size()); }

private:
    struct Coin {
        engine::Ref<engine::GameObject> object;
        engine::Vec2 from{0}, via{0}, to{0};
        float wait = 0;
        float elapsed = 0;
    };
    void OnHealthChanged(Damageable& damageable);
    // The canvas point of the target icon's centre, in the layer's own units.
    engine::Vec2 TargetPoint() const;
    // An arrived coin, or a new clone of the template; null without a usable template.
    engine::GameObject* TakeCoin(engine::ui::RectTransform& layer);

    engine::Ref<engine::Template> _coinTemplate;
    engine::Ref<engine::ui::RectTransform> _layer;
    engine::Ref<engine::ui::RectTransform> _target;
    int32_t _coinsPerKill = 3;
    float _duration = 0.6f; // seconds of real time for one coin's flight
    float _stagger = 0.08f; // between the coins of one kill
    float _rise = 220;      // how high the flight arcs above its start, in canvas units
    std::vector<Coin> _coins;
    std::vector<engine::Ref<engine::GameObject>> _arrived; // inactive, ready to fly again
};

} // namespace game
