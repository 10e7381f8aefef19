// EffectPool: one-shot burst effects (an object with a ParticleBurst, cloned from a template or
// from an original object) played on reused clones. A clone whose burst has ended is idle;
// playing the same effect again moves it and enables it afresh, so its components' OnEnable run
// again (the burst plays, an EnableTrigger fires its action) and a fight's hits, shots and
// landings make no new objects once there are as many clones as overlap. Clones stay in the
// scene they were made in and go with it (or with their parent).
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
    // Clones kept, idle or playing (tests).
    static size_t Size() { return _clones.size(); }
    static void ResetForTests() { _clones.clear(); }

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

    static inline std::vector<Clone> _clones;
};

} // namespace game
