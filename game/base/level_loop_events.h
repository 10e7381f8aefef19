// The events of the level loop. As event keys only a constant's name counts ("Win").
#pragma once
#include <cstdint>

namespace game {

enum class MainEnumEvent : int32_t {
    NextLevel = 0,
    Restart = 1,
    Win = 2,
    Fail = 3,
    Pause = 4,
    Clear = 5,
    PrepareLevel = 6,
    PreparePlayer = 7,
    PrepareGame = 8,
    GeneratePlayer = 9,
    SetFinishPoint = 10,
};

enum class GameStatesEM : int32_t {
    Paused = 0,
    EndGame = 1,
    StartGame = 2,
    OnWin = 3,
    OnFail = 4,
};

enum class PopupsEnum : int32_t {
    OpenStartGame = 0,
    OpenLosePopup = 1,
    OpenWinPopup = 2,
};

} // namespace game
