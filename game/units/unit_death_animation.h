// UnitDeathAnimation: a dead unit's last moments. The ragdoll switches on and is thrown along
// the last push; the unit's main body and collider leave the fight; after the corpse time and
// once the ragdoll has settled it switches off and the unit sinks into the ground; then the
// end callback runs, once. AIConfig holds the timings.
#pragma once
#include "game/base/object_config.h"

#include "engine/core/component.h"
#include "engine/core/task.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <functional>

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace game {

class Damageable;
class Ragdoll;

class AIConfig final : public ObjectConfig<AIConfig> {
    MA_TYPE(AIConfig)

    float CorpseTime() const { return _corpseTime; }
    float MINVelocity() const { return _minVelocity; }
    float DisposeYPoint() const { return _disposeYPoint; }
    float DisposeTime() const { return float(_disposeTimeInMilisecond) / 1000.f; }

private:
    float _corpseTime = 0;
    float _minVelocity = 0.1f;
    float _disposeYPoint = 0;
    int32_t _disposeTimeInMilisecond = 0;
};

class UnitDeathAnimation final : public engine::Behaviour {
    MA_TYPE(UnitDeathAnimation)

    // A unit dies once: a call while the sequence runs or after it ended is ignored.
    void PlayDeathAnimation(std::function<void()> endCallback);
    // For authored events: the sequence with the body left where it sank / with the unit's
    // object destroyed at its end.
    void Play() { PlayDeathAnimation(nullptr); }
    void PlayAndDestroy();

    bool HasStarted() const { return _started; }

    void Awake() override;

private:
    engine::Task Dying();

    engine::Ref<Damageable> _damageable;
    engine::Ref<Ragdoll> _ragdoll;
    engine::Ref<engine::Collider> _mainEnemyCollider;
    engine::Ref<engine::Rigidbody> _mainRigidbody;
    engine::Ref<engine::Component> _rendererToChangeMaterial;

    engine::Ref<AIConfig> _config;
    std::function<void()> _endCallback;
    bool _started = false;
};

} // namespace game
