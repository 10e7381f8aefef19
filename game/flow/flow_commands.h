// Console commands of the game flow, for tests, bots and people:
//   events.raise KEY   raise the plain event KEY ("events.raise Win" drives the win flow)
//   level.current      the level index and the name of its scene
//   currency.list      each currency of CurrencyConfig with its balance
// Registered at start-up (before the first scene); tests call RegisterFlowCommands.
#pragma once

namespace game {

void RegisterFlowCommands();

} // namespace game
