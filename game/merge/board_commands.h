// Console commands for automation and people: list the board, spawn a weapon onto it, receive
// one from the arena with its flight, and drag a weapon through the scripted pointer.
//   board.list
//   board.spawn KIND LEVEL        KIND: Axes, Sword or Wand (or 0 to 2)
//   board.receive KIND LEVEL
//   board.drag FROM TO            FROM: a tile index; TO: a tile index, "left" or "right"
#pragma once

namespace game {

// Registered at start-up; tests call it again after resetting the console.
void RegisterBoardCommands();

} // namespace game
