// BloadEmitor: a blood burst at the emitter for every drop of health of the damageable on the
// same object, raised by `_offset` (world units; a unit's object stands on the ground, its
// blood flies from its chest). The bursts are played through EffectPool, on reused clones.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/reflect.h"

#include <cstdint>

namespace engine {
class Template;
}

namespace game {

class Damageable;

class BloadEmitor final : public engine::Behaviour {
    MA_TYPE(BloadEmitor)
    static constexpr int RESERVED_BURSTS = 6; // bursts in the air at once in a busy fight

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Emit(int32_t healthLost);

    engine::Ref<engine::Template> _bloodTemplate;
    engine::Vec3 _offset{0};
    engine::Ref<Damageable> _damagable;
};

} // namespace game
