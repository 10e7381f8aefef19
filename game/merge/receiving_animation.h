// ReceivingAnimation: flies received objects to their end points with pooled tweens, one per
// running move, stepped every frame. A disabled receiving component lands objects at once.
#pragma once
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/merge/move_to_transform_tween.h"
#include "game/merge/object_pool.h"

#include <functional>
#include <memory>
#include <vector>

namespace game {

template <class TMovement, class TObject>
class ReceivingAnimation : public engine::Behaviour {
public:
    using Tween = MoveToTransformTween<TMovement, TObject>;
    using EndCallback = std::function<void(TObject*)>;
    using EndPoint = std::function<engine::Vec3()>;

    static constexpr int POOL_SIZE = 100;
    static constexpr float MINIMUM_DISTANCE = 0.2f;

    void PlayAnimation(TObject* target, const engine::Vec3& endPoint, bool isLookAtForward,
                       EndCallback endCallback) {
        if (LandAtOnce(target, endCallback)) return;
        Tween* tween = TakeTween();
        tween->StartTween(target, endPoint, isLookAtForward ? &transform() : nullptr, _speed,
                          std::move(endCallback));
        _tweens.push_back(tween);
    }
    void PlayAnimation(TObject* target, EndPoint endPoint, bool isLookAtForward,
                       EndCallback endCallback) {
        if (LandAtOnce(target, endCallback)) return;
        Tween* tween = TakeTween();
        tween->StartTween(target, std::move(endPoint), isLookAtForward ? &transform() : nullptr,
                          _speed, std::move(endCallback));
        _tweens.push_back(tween);
    }

    size_t RunningCount() const { return _tweens.size(); }
    const ObjectPool<Tween>& Pool() const { return _tweensPoolComponents; }

protected:
    void Awake() override { EnsurePool(); }

    void Update() override {
        const float dt = engine::Time::DeltaTime();
        for (size_t i = 0; i < _tweens.size();) {
            Tween* tween = _tweens[i];
            if (!Step(*tween, dt)) {
                ++i;
                continue;
            }
            tween->Cancel(); // a pooled tween keeps no reference to what it moved
            _tweensPoolComponents.Return(tween);
            _tweens.erase(_tweens.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // Makes the movement type of one pooled tween (once per tween, when it is made).
    virtual std::unique_ptr<TMovement> InitializeMovementTypeBase() = 0;
    // Whether a running move may go on; a move that may not ends at once, without its callback.
    virtual bool KeepsMoving(TObject&) const { return true; }

    float _speed = 10;

private:
    // True when the tween's move has ended (landed or cancelled).
    bool Step(Tween& tween, float dt) {
        TObject* object = tween.TweenObject();
        if (!object || !KeepsMoving(*object)) return true;
        if (!tween.Update(dt)) return false;
        if (TObject* landed = tween.TweenObject())
            landed->transform().SetPosition(tween.TargetPosition());
        return true;
    }

    bool LandAtOnce(TObject* target, const EndCallback& endCallback) {
        if (!target) return true;
        if (IsEnabled()) return false;
        target->transform().SetParent(&transform(), true);
        if (endCallback) endCallback(target);
        return true;
    }

    Tween* TakeTween() {
        EnsurePool();
        return _tweensPoolComponents.Get();
    }

    void EnsurePool() {
        if (_poolReady) return;
        _poolReady = true;
        _tweens.reserve(POOL_SIZE);
        _tweensPoolComponents.Initialize(POOL_SIZE, [this] {
            return std::make_unique<Tween>(InitializeMovementTypeBase(), MINIMUM_DISTANCE);
        });
    }

    std::vector<Tween*> _tweens;
    ObjectPool<Tween> _tweensPoolComponents;
    bool _poolReady = false;
};

} // namespace game
