#include "game/damage/bload_emitor.h"

#include "game/damage/damageable.h"

#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_burst.h"
#include "engine/scene/instantiate.h"

namespace game {

MA_REGISTER(BloadEmitor, engine::Behaviour)

void BloadEmitor::Reflect(engine::reflect::TypeBuilder<BloadEmitor>& t) {
    t.Field("_bloodTemplate", &BloadEmitor::_bloodTemplate).Field("_offset", &BloadEmitor::_offset);
}

void BloadEmitor::Awake() { _damagable.Reset(GetComponent<Damageable>()); }

void BloadEmitor::OnEnable() {
    if (Damageable* damageable = _damagable.Get())
        damageable->TakeDamage.Subscribe(
            engine::Delegate<void(int32_t)>::Bind(this, &BloadEmitor::Emit));
}

void BloadEmitor::OnDisable() {
    if (Damageable* damageable = _damagable.Get())
        damageable->TakeDamage.Unsubscribe(
            engine::Delegate<void(int32_t)>::Bind(this, &BloadEmitor::Emit));
}

void BloadEmitor::OnDestroy() {
    // A burst still in the air ends on its own; the idle ones go now.
    for (auto& ref : _bursts)
        if (engine::ParticleBurst* burst = ref.Get()) {
            if (burst->IsPlaying())
                burst->SetDestroyOnFinish(true);
            else
                engine::Destroy(&burst->gameObject());
        }
}

engine::ParticleBurst* BloadEmitor::IdleBurst() {
    std::erase_if(_bursts, [](const auto& burst) { return !burst; });
    for (auto& burst : _bursts)
        if (!burst->IsPlaying()) return burst.Get();
    return nullptr;
}

void BloadEmitor::Emit(int32_t) {
    const engine::Template* blood = _bloodTemplate.Get();
    if (!blood) return;
    const engine::Vec3 at = transform().Position() + _offset;
    if (engine::ParticleBurst* burst = IdleBurst()) {
        burst->transform().SetPositionAndRotation(at, engine::math::Identity());
        burst->Play();
        return;
    }
    engine::GameObject* object = engine::Instantiate(blood, at, engine::math::Identity());
    auto* burst = object ? object->GetComponent<engine::ParticleBurst>() : nullptr;
    if (!burst) return; // a template without a burst plays (and removes) itself
    burst->SetDestroyOnFinish(false);
    _bursts.emplace_back(burst);
}

} // namespace game
