// Extra data passed with a hit. The one kind is RepulsionParameter: the push of a hit, read by
// the push effects. Callers pass them as a list of pointers that lives for the call:
//
//   RepulsionParameter push(DirectionBetween(source, target), 10.f);
//   const IDamageParameter* parameters[] = {&push};
//   target->DealDamage(damage, team, parameters);
#pragma once
#include "engine/core/math.h"

#include <span>

namespace game {

class IDamageParameter {
public:
    virtual ~IDamageParameter() = default;
};

// The parameters of one hit; may be empty, never absent.
using DamageParameters = std::span<const IDamageParameter* const>;

class RepulsionParameter final : public IDamageParameter {
public:
    RepulsionParameter(const engine::Vec3& direction, float power)
        : _direction(direction), _power(power) {}
    // A unit vector from the source of the hit towards the body hit (zero when they coincide).
    const engine::Vec3& Direction() const { return _direction; }
    float Power() const { return _power; }

    // The first push among the parameters, or null.
    static const RepulsionParameter* FindIn(DamageParameters parameters);

private:
    engine::Vec3 _direction;
    float _power;
};

// The unit vector from `from` towards `to`; the zero vector when they are 0.00001 or less apart.
engine::Vec3 DirectionBetween(const engine::Vec3& from, const engine::Vec3& to);

} // namespace game
