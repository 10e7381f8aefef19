// Where a finger presses to pick a weapon up from the board and where it lets go over a tile or
// a hand slot, as screen points in reference units through the main camera. The console's
// board.drag and the autoplay bot aim with them. The camera moves the board, so a point holds
// only for the frame it was computed in.
#pragma once
#include "engine/core/math.h"

#include <optional>
#include <string>

namespace game {

class Weapon;

// Where the weapon's pick collider is, in the world (its position when it has none).
engine::Vec3 GripPoint(const Weapon& weapon);

// The screen point of a world point; none, with `error` saying why, when there is no main
// camera or the point is behind it.
std::optional<engine::Vec2> ReferencePointOf(const engine::Vec3& world, std::string& error);

} // namespace game
