/*
 * Advances the registered players from a hook in the world's Animation phase. Event handlers may
 * add or remove players during the pass, so removal then only empties a slot, and AdvanceAll
 * closes the gaps afterwards.
 */
#include "engine/anim/animation_system.h"

#include "engine/core/hook_order.h"
#include "engine/core/time.h"

#include <algorithm>

namespace engine {

AnimationSystem::AnimationSystem(World& world) : _world(world) {
    _players.reserve(256);
    _hook = _world.AddHook(
        Phase::Animation, [this] { AdvanceAll(); }, hook_order::ANIMATION);
}

// The hook captures this, so it must not outlive the system.
AnimationSystem::~AnimationSystem() { _world.RemoveHook(_hook); }

void AnimationSystem::Add(AnimationPlayer* player) {
    // A player listed twice would advance twice per frame.
    if (std::find(_players.begin(), _players.end(), player) == _players.end())
        _players.push_back(player);
}

void AnimationSystem::Remove(AnimationPlayer* player) {
    auto it = std::find(_players.begin(), _players.end(), player);
    if (it == _players.end()) return;
    if (_advancing) {
        *it = nullptr; // an event handler disabled it: keep the others' places
        _hasHoles = true;
    } else {
        _players.erase(it);
    }
}

size_t AnimationSystem::Count() const {
    return size_t(std::count_if(_players.begin(), _players.end(), [](auto* p) { return p; }));
}

void AnimationSystem::AdvanceAll() {
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    _advancing = true;
    // Players enabled during the pass start moving next frame.
    size_t count = _players.size();
    // Indexed because Add may reallocate the vector during the loop, which would invalidate
    // iterators; each slot is read when reached, as an earlier player may have emptied it.
    for (size_t i = 0; i < count; ++i) {
        AnimationPlayer* p = _players[i];
        if (p) p->Advance(p->UsesUnscaledTime() ? unscaled : scaled);
    }
    _advancing = false;
    if (_hasHoles) {
        std::erase(_players, nullptr);
        _hasHoles = false;
    }
}

} // namespace engine
