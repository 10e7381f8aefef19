// Console commands of the meta-game, for tests, bots and people:
//   time.advance SECONDS   move the wall clock that real-time timers read (not the game clock)
//   daily.status           the daily reward: the day to collect, or the time to the next one
//   daily.collect          collect today's daily reward, as its popup's button does
// Registered at start-up; tests call RegisterMetaCommands again after resetting the console.
#pragma once

namespace game {

void RegisterMetaCommands();

} // namespace game
