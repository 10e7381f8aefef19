// EffectPool: one-shot burst effects (an object with a ParticleBurst, cloned from a template or
// from an original object) played on reused clones. A clone whose burst has ended is idle;
// playing the same effect again moves it and enables it afresh, so its components' OnEnable run
// again (the burst plays, an EnableTrigger fires its action) and a fight's hits, shots and
// landings make no new objects once there are as many clones as overlap. Clones stay in the
// scene they were made in and go with it (or with their parent). Reserve makes clones ahead, at
// load, held under an inactive holder so that they neither play nor wake until first played.
#pragma once
#include "engine/core/math.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class GameObject;
class ParticleBurst;
class Template;
class Transform;
} // namespace engine

namespace game {

class EffectPool {
public:
    static engine::GameObject* Play(const engine::Template* templ, const engine::Vec3& position,
                                    engine::Transform* parent = nullptr);
    static engine::GameObject* Play(const engine::GameObject* original,
                                    const engine::Vec3& position,
                                    engine::Transform* parent = nullptr);
    // Makes clones of the effect, held inactive, until it has `count` of them.
    static void Reserve(const engine::Template* templ, int count);
    static void Reserve(const engine::GameObject* original, int count);
    // An inactive object of the current scene: clones made ahead under it stay asleep (no
    // Awake, no OnEnable) until they are moved out to be used. Null without a world.
    static engine::Transform* Holder();
    // Clones kept, idle or playing (tests).
    static size_t Size() { return _clones.size(); }
    static void ResetForTests() {
        _clones.clear();
        _holder = nullptr;
    }

private:
    struct Clone {
        const void* source;
        engine::Ref<engine::ParticleBurst> burst;
    };
    static engine::ParticleBurst* Idle(const void* source);
    // Keeps a new clone for reuse; one without a burst plays (and removes) itself.
    static engine::GameObject* Keep(const void* source, engine::GameObject* clone);
    static void Replay(engine::ParticleBurst& burst, const engine::Vec3& position,
                       engine::Transform* parent);
    static size_t Count(const void* source);
    template <class Source>
    static void ReserveFrom(const Source* source, int count);

    static inline std::vector<Clone> _clones;
    static inline engine::Ref<engine::GameObject> _holder; // inactive: held clones stay asleep
};

} // namespace game
