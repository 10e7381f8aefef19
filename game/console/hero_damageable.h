// The hero's damageable, for the console: the damageable of the player's team (the hero is the
// player's one unit); null when there is none.
#pragma once

namespace game {

class Damageable;

Damageable* HeroDamageable();

} // namespace game
