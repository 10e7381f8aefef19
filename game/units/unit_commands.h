// Console commands to look at and hurt the units of the running level: units.list,
// unit.damage NAME AMOUNT [DX DZ], unit.kill NAME, and vars.list for the tracked variables.
#pragma once

namespace game {

void RegisterUnitCommands();

} // namespace game
