/*
 * Gives the constants of the three level loop enums their text names through MA_ENUM, one string
 * and value pair for each constant.
 */
#include "game/base/level_loop_events.h"

#include "engine/reflect/reflect.h"

namespace game {

// Spell each string exactly as its constant, because the name is what counts as the event key. A
// constant added to the enum in the header needs its pair here as well.
MA_ENUM(MainEnumEvent, {"NextLevel", MainEnumEvent::NextLevel}, {"Restart", MainEnumEvent::Restart},
        {"Win", MainEnumEvent::Win}, {"Fail", MainEnumEvent::Fail}, {"Pause", MainEnumEvent::Pause},
        {"Clear", MainEnumEvent::Clear}, {"PrepareLevel", MainEnumEvent::PrepareLevel},
        {"PreparePlayer", MainEnumEvent::PreparePlayer},
        {"PrepareGame", MainEnumEvent::PrepareGame},
        {"GeneratePlayer", MainEnumEvent::GeneratePlayer},
        {"SetFinishPoint", MainEnumEvent::SetFinishPoint})

MA_ENUM(GameStatesEM, {"Paused", GameStatesEM::Paused}, {"EndGame", GameStatesEM::EndGame},
        {"StartGame", GameStatesEM::StartGame}, {"OnWin", GameStatesEM::OnWin},
        {"OnFail", GameStatesEM::OnFail})

MA_ENUM(PopupsEnum, {"OpenStartGame", PopupsEnum::OpenStartGame},
        {"OpenLosePopup", PopupsEnum::OpenLosePopup}, {"OpenWinPopup", PopupsEnum::OpenWinPopup})

} // namespace game
