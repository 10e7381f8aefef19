// What the units.list command shows of a unit beyond its damageable: a component on the unit's
// object that implements this (the hero and the enemies, with their state and hands) adds its
// text to the unit's line.
#pragma once
#include <string>

namespace game {

class IUnitDescription {
public:
    virtual ~IUnitDescription() = default;
    // E.g. "state Move, left Axes 1, right Sword 2".
    virtual std::string DescribeUnit() const = 0;
};

} // namespace game
