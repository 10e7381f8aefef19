/*
 * Turns enemy deaths into coins that fly across the HUD. While enabled it listens to the global
 * damage event; a killing hit reaches Launch, which converts the world point into the layer's
 * units and queues entries in _coins with growing waits. Update moves those entries along a curve
 * and, on arrival, hands their objects to _arrived, from which TakeCoin serves later launches
 * before cloning again. Start and end points are fixed at launch, so a coin does not follow an
 * icon that moves afterwards.
 */
#include "game/ui/kill_coin_flight.h"

#include "game/damage/damageable.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/instantiate.h"

#include <algorithm>

namespace game {

MA_REGISTER(KillCoinFlight, engine::Behaviour)

void KillCoinFlight::Reflect(engine::reflect::TypeBuilder<KillCoinFlight>& t) {
    t.Field("_coinTemplate", &KillCoinFlight::_coinTemplate)
        .Field("_layer", &KillCoinFlight::_layer)
        .Field("_target", &KillCoinFlight::_target)
        .Field("_coinsPerKill", &KillCoinFlight::_coinsPerKill)
        .Field("_duration", &KillCoinFlight::_duration)
        .Field("_stagger", &KillCoinFlight::_stagger)
        .Field("_rise", &KillCoinFlight::_rise);
}

void KillCoinFlight::OnEnable() {
    Damageable::OnTakeDamageGlobal.Subscribe(
        engine::Delegate<void(Damageable&)>::Bind(this, &KillCoinFlight::OnHealthChanged));
}

// Destroys just the coins in flight; the landed ones in _arrived stay inactive and can be used
// again after the next enable.
void KillCoinFlight::OnDisable() {
    Damageable::OnTakeDamageGlobal.Unsubscribe(
        engine::Delegate<void(Damageable&)>::Bind(this, &KillCoinFlight::OnHealthChanged));
    for (Coin& coin : _coins)
        if (engine::GameObject* object = coin.object.Get()) engine::Destroy(object);
    _coins.clear();
}

// Health reaches zero once per death (a dead unit's health no longer changes), just before the
// death itself is raised.
void KillCoinFlight::OnHealthChanged(Damageable& damageable) {
    if (damageable.CurrentTeam() == Damageable::Team::Enemy && damageable.HP() == 0 &&
        damageable.IsAlive())
        Launch(damageable.CenterOfBody());
}

// The layer's minimum corner is subtracted because Launch anchors the coins to that corner.
// Without a layer or target the result is (0, 0), the corner itself.
engine::Vec2 KillCoinFlight::TargetPoint() const {
    const engine::ui::RectTransform* layer = _layer.Get();
    const engine::ui::RectTransform* target = _target.Get();
    if (!layer || !target) return engine::Vec2(0);
    return target->CanvasRect().Center() - layer->CanvasRect().min;
}

void KillCoinFlight::Launch(const engine::Vec3& worldPoint) {
    engine::ui::RectTransform* layer = _layer.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!layer || !camera || !_coinTemplate) return;
    const engine::Vec3 screen = camera->WorldToScreenPoint(worldPoint);
    if (screen.z <= 0) return; // behind the camera
    const engine::Vec2 from =
        engine::Screen::ScreenToReference(engine::Vec2(screen)) - layer->CanvasRect().min;
    const engine::Vec2 to = TargetPoint();
    for (int32_t i = 0; i < _coinsPerKill; ++i) {
        engine::GameObject* object = TakeCoin(*layer);
        if (!object) return;
        auto* rect = object->GetComponent<engine::ui::RectTransform>();
        rect->SetAnchors(engine::Vec2(0), engine::Vec2(0));
        rect->SetAnchoredPosition(from);
        object->SetActive(false); // shown when its turn to fly comes
        // Each coin of a kill takes its own arc, spread a little to the sides.
        const float side =
            (static_cast<float>(i) - 0.5f * static_cast<float>(_coinsPerKill - 1)) * 90.f;
        // With three coins, side is -90, 0 and 90, and a stagger of 0.08 gives waits of 0, 0.08
        // and 0.16 seconds.
        _coins.push_back(Coin{engine::Ref<engine::GameObject>(object), from,
                              from + engine::Vec2(side, _rise), to,
                              _stagger * static_cast<float>(i), 0.f});
    }
    // Room for every coin to land again, made at the kill rather than on a later frame.
    _arrived.reserve(_arrived.size() + _coins.size());
}

// Takes from the back of _arrived, dropping entries whose object is gone or has no RectTransform,
// and clones when none is left. Launch uses the RectTransform unchecked, so a clone without one is
// destroyed here and null returned.
engine::GameObject* KillCoinFlight::TakeCoin(engine::ui::RectTransform& layer) {
    while (!_arrived.empty()) {
        engine::GameObject* object = _arrived.back().Get();
        _arrived.pop_back();
        if (object && object->GetComponent<engine::ui::RectTransform>()) return object;
    }
    engine::GameObject* object = engine::Instantiate(_coinTemplate.Get(), &layer.transform());
    if (object && object->GetComponent<engine::ui::RectTransform>()) return object;
    if (object) engine::Destroy(object);
    return nullptr;
}

void KillCoinFlight::Update() {
    const float step = engine::Time::UnscaledDeltaTime();
    for (Coin& coin : _coins) {
        engine::GameObject* object = coin.object.Get();
        if (!object) continue;
        if (coin.wait > 0) {
            coin.wait -= step;
            if (coin.wait > 0) continue;
        }
        object->SetActive(true);
        // The frame that ends the wait counts in full towards the flight.
        coin.elapsed += step;
        // A duration of zero or less lands the coin on its first moving frame.
        const float t = std::clamp(_duration > 0 ? coin.elapsed / _duration : 1.f, 0.f, 1.f);
        // Smoothstep, slow at both ends. At t = 0.5 eased is 0.5 and the point is a quarter from,
        // half via and a quarter to, so the curve bends towards via without passing through it.
        const float eased = t * t * (3 - 2 * t);
        // A quadratic curve: up and out from the kill, then into the counter.
        const engine::Vec2 a = glm::mix(coin.from, coin.via, eased);
        const engine::Vec2 b = glm::mix(coin.via, coin.to, eased);
        if (auto* rect = object->GetComponent<engine::ui::RectTransform>())
            rect->SetAnchoredPosition(glm::mix(a, b, eased));
        if (t >= 1) {
            object->SetActive(false);
            // The reference is copied before the reset empties it. The emptied entry is erased
            // after the loop, since erasing here would invalidate the iteration.
            _arrived.push_back(coin.object);
            coin.object.Reset();
        }
    }
    std::erase_if(_coins, [](const Coin& coin) { return !coin.object; });
}

} // namespace game
