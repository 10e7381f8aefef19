// AnimationSystem: the world's list of enabled animators and clip-list players, advanced once
// per frame in the Animation phase (after tweens, before LateUpdate).
#pragma once
#include "engine/core/world.h"

#include <vector>

namespace engine {

// Something the animation phase moves forward each frame.
class AnimationPlayer {
public:
    virtual void Advance(float deltaTime) = 0;
    virtual bool UsesUnscaledTime() const { return false; }

protected:
    ~AnimationPlayer() = default;
};

class AnimationSystem final : public Service {
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;

    void Add(AnimationPlayer* player);
    void Remove(AnimationPlayer* player);
    size_t Count() const;

private:
    void AdvanceAll();

    World& _world;
    World::HookId _hook = 0;
    std::vector<AnimationPlayer*> _players; // removed ones are nulled during a pass
    bool _advancing = false;
    bool _hasHoles = false;
};

} // namespace engine
