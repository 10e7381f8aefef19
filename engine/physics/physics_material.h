// PhysicsMaterial: how a collider's surface rubs and bounces. Two touching colliders use the
// average of their frictions and of their bouncinesses; a collider without one has friction 0.6
// and bounciness 0. Content: {"$type": "PhysicsMaterial", "friction": 0.4, "bounciness": 0.2}.
#pragma once
#include "engine/assets/asset.h"

namespace engine {

class PhysicsMaterial : public Asset {
    MA_TYPE(PhysicsMaterial)
    static constexpr float DEFAULT_FRICTION = 0.6f;

    PhysicsMaterial() = default;
    PhysicsMaterial(float friction, float bounciness)
        : _friction(friction), _bounciness(bounciness) {}

    float Friction() const { return _friction; }
    void SetFriction(float friction) { _friction = friction; }
    // 0: no bounce, 1: the full approach speed comes back.
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness) { _bounciness = bounciness; }

private:
    float _friction = DEFAULT_FRICTION;
    float _bounciness = 0;
};

} // namespace engine
