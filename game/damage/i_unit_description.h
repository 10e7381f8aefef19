// What the units.list command and replay digests show of a unit beyond its damageable: a
// component on the unit's object that implements this (the hero and the enemies, with their state
// and hands) adds its text to the unit's line. The damageable finds it when it wakes up.
#pragma once
#include <string>

namespace game {

class IUnitDescription {
public:
    virtual ~IUnitDescription() = default;
    // Appends e.g. "state Move, left Axes 1, right Sword 2" to `out` (a caller that describes
    // units every second reuses one string).
    virtual void DescribeUnit(std::string& out) const = 0;
};

} // namespace game
