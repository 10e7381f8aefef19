// BloadEmitor: a blood burst at the emitter for every drop of health of the damageable on the
// same object, raised by `_offset` (world units; a unit's object stands on the ground, its
// blood flies from its chest). Each emitter keeps its bursts and plays a finished one again, so a
// hit makes no new object once the emitter has as many as overlap; they go with the emitter.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <vector>

namespace engine {
class ParticleBurst;
class Template;
} // namespace engine

namespace game {

class Damageable;

class BloadEmitor final : public engine::Behaviour {
    MA_TYPE(BloadEmitor)

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Emit(int32_t healthLost);
    engine::ParticleBurst* IdleBurst();

    engine::Ref<engine::Template> _bloodTemplate;
    engine::Vec3 _offset{0};
    engine::Ref<Damageable> _damagable;
    std::vector<engine::Ref<engine::ParticleBurst>> _bursts;
};

} // namespace game
