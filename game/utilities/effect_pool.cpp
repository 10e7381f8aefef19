/*
 * Plays burst effects on recycled clones kept in one static list, keyed by the address of the
 * template or object they were cloned from. Play asks Idle for a finished clone of that source and
 * hands it to Replay; when there is none it instantiates one and passes it to Keep. Reserve fills
 * the same list ahead of time with clones parented to the inactive holder, which Idle later finds
 * like any others.
 */
#include "game/utilities/effect_pool.h"

#include "engine/core/game_object.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/render/particle_burst.h"
#include "engine/scene/instantiate.h"

#include <algorithm>

namespace game {

engine::ParticleBurst* EffectPool::Idle(const void* source) {
    // Must come before the search: the loop calls through c.burst without a null test.
    std::erase_if(_clones, [](const Clone& c) { return !c.burst; }); // gone with their scene
    for (Clone& c : _clones)
        if (c.source == source && !c.burst->IsPlaying()) return c.burst.Get();
    return nullptr;
}

engine::GameObject* EffectPool::Keep(const void* source, engine::GameObject* clone) {
    auto* burst = clone ? clone->GetComponent<engine::ParticleBurst>() : nullptr;
    if (!burst) return clone;
    // A burst that destroyed its object on finishing would leave nothing to reuse.
    burst->SetDestroyOnFinish(false);
    _clones.push_back(Clone{source, engine::Ref<engine::ParticleBurst>(burst)});
    return clone;
}

void EffectPool::Replay(engine::ParticleBurst& burst, const engine::Vec3& position,
                        engine::Transform* parent) {
    engine::GameObject& object = burst.gameObject();
    // Off first, so that a clone leaving the holder wakes once, where it is to play.
    object.SetActive(false);
    // The parent changes before the position is set, so the final placement is made under the new
    // parent.
    object.transform().SetParent(parent, false);
    object.transform().SetPositionAndRotation(position, engine::math::Identity());
    object.SetActive(true);
    // Enabling may already have started the burst; the test avoids starting it twice.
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

size_t EffectPool::Count(const void* source) {
    std::erase_if(_clones, [](const Clone& c) { return !c.burst; });
    return size_t(std::count_if(_clones.begin(), _clones.end(),
                                [source](const Clone& c) { return c.source == source; }));
}

engine::Transform* EffectPool::Holder() {
    // The reference empties when the holder is destroyed, so the next request creates another in
    // the current world.
    if (!_holder && engine::World::HasCurrent()) {
        engine::GameObject* holder = engine::World::Current().CreateObject("EffectPool");
        holder->SetActive(false);
        _holder.Reset(holder);
    }
    return _holder ? &_holder->transform() : nullptr;
}

template <class Source>
void EffectPool::ReserveFrom(const Source* source, int count) {
    engine::Transform* holder = source ? Holder() : nullptr;
    if (!holder) return;
    // Clones already kept count towards the total, playing ones included: with one kept and a
    // count of 3, two are made. A negative count is clamped to 0 first, since the cast to size_t
    // would turn it into a huge number.
    for (size_t have = Count(source); have < size_t(std::max(count, 0)); ++have) {
        engine::GameObject* clone =
            engine::Instantiate(source, engine::Vec3(0), engine::math::Identity(), holder);
        if (!clone || !clone->GetComponent<engine::ParticleBurst>()) {
            // Keep would not record such a clone, so it would stay under the holder with nothing
            // to find it again.
            if (clone) engine::Destroy(clone);
            return; // not a burst: nothing to keep
        }
        Keep(source, clone);
    }
}

void EffectPool::Reserve(const engine::Template* templ, int count) { ReserveFrom(templ, count); }

void EffectPool::Reserve(const engine::GameObject* original, int count) {
    ReserveFrom(original, count);
}

MA_STATIC_RESET(EffectPool::ResetForTests)

} // namespace game
