// Console commands of the meta-game, for tests, bots and people:
//   time.advance SECONDS   move the wall clock that real-time timers read (not the game clock)
//   daily.status           the daily reward: the day to collect, or the time to the next one
//   daily.collect          collect today's daily reward, as its popup's button does
//   shop.list              every shop item under Resources/Shop: mode, position, next price, lock
//   shop.buy NAME          buy the next purchase of the shop item NAME, as its button does
//   skins.list             every skin: opened, selected, price
//   skins.buy INDEX        what the skins shop's button of that skin does (buy or select)
//   quests.list            the held quests by section, as the quests popup shows them (a
//                          section whose period ran out hands out new ones first, as there)
//   quests.collect INDEX   the collect button of the held quest at INDEX of quests.list
// Registered at start-up; tests call RegisterMetaCommands again after resetting the console.
#pragma once

namespace game {

void RegisterMetaCommands();

} // namespace game
