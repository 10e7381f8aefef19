// UnitWaitPlayerState: an enemy stands until the hero's collider (tagged "Player") enters its
// waiting sphere, then moves. Put it on an object of its own under the unit, so that only the
// sphere's contacts reach it and not those of the unit's hands.
#pragma once
#include "engine/core/math.h"
#include "game/units/unit_state.h"

namespace engine {
class SphereCollider;
}

namespace game {

class UnitWaitPlayerState : public UnitState {
public:
    MA_TYPE(UnitWaitPlayerState)
    static constexpr const char* PLAYER_TAG = "Player";

    void OnStateEnter() override;
    void OnStateExit() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // A hero already inside the sphere when the waiting starts never "enters" it: the first
    // physics step of the waiting looks for one.
    void FixedUpdate() override;

private:
    float _triggerRadius = 5;
    engine::Ref<engine::SphereCollider> _collider;
    // The colour in which tools draw the sphere.
    engine::Color _radiusColor{1, 0.92156863f, 0.015686275f, 1};
    bool _waiting = false;
    bool _lookForHeroInside = false;
};

} // namespace game
