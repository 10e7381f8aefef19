#include "game/utilities/effect_pool.h"

#include "engine/core/game_object.h"
#include "engine/core/static_reset.h"
#include "engine/render/particle_burst.h"
#include "engine/scene/instantiate.h"

#include <algorithm>

namespace game {

engine::ParticleBurst* EffectPool::Idle(const void* source) {
    std::erase_if(_clones, [](const Clone& c) { return !c.burst; }); // gone with their scene
    for (Clone& c : _clones)
        if (c.source == source && !c.burst->IsPlaying()) return c.burst.Get();
    return nullptr;
}

engine::GameObject* EffectPool::Keep(const void* source, engine::GameObject* clone) {
    auto* burst = clone ? clone->GetComponent<engine::ParticleBurst>() : nullptr;
    if (!burst) return clone;
    burst->SetDestroyOnFinish(false);
    _clones.push_back(Clone{source, engine::Ref<engine::ParticleBurst>(burst)});
    return clone;
}

void EffectPool::Replay(engine::ParticleBurst& burst, const engine::Vec3& position,
                        engine::Transform* parent) {
    engine::GameObject& object = burst.gameObject();
    object.transform().SetParent(parent, false);
    object.transform().SetPositionAndRotation(position, engine::math::Identity());
    object.SetActive(false);
    object.SetActive(true);
    if (!burst.IsPlaying()) burst.Play(); // a burst that does not play on enable
}

engine::GameObject* EffectPool::Play(const engine::Template* templ, const engine::Vec3& position,
                                     engine::Transform* parent) {
    if (!templ) return nullptr;
    if (engine::ParticleBurst* burst = Idle(templ)) {
        Replay(*burst, position, parent);
        return &burst->gameObject();
    }
    return Keep(templ, engine::Instantiate(templ, position, engine::math::Identity(), parent));
}

engine::GameObject* EffectPool::Play(const engine::GameObject* original,
                                     const engine::Vec3& position, engine::Transform* parent) {
    if (!original) return nullptr;
    if (engine::ParticleBurst* burst = Idle(original)) {
        Replay(*burst, position, parent);
        return &burst->gameObject();
    }
    return Keep(original,
                engine::Instantiate(original, position, engine::math::Identity(), parent));
}

MA_STATIC_RESET(EffectPool::ResetForTests)

} // namespace game
