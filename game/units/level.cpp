#include "game/units/level.h"

#include "game/base/level_loop_events.h"
#include "game/events/event_manager.h"
#include "game/merge/merge_board.h"
#include "game/weapons/weapon_config.h"

namespace game {

MA_REGISTER(Level, engine::Behaviour)

void Level::Reflect(engine::reflect::TypeBuilder<Level>& t) {
    t.Field("_mergeBoard", &Level::_mergeBoard)
        .Field("_weaponInLeftHand", &Level::_weaponInLeftHand)
        .Field("_weaponInRightHand", &Level::_weaponInRightHand)
        .Method("InvokeWinState", &Level::InvokeWinState)
        .Method("InvokeLoseState", &Level::InvokeLoseState);
}

void Level::Init() {
    _initialized = true;
    // The board and the starting weapons; the slots equip the hero's hands once the hero's
    // weapons manager exists.
    if (MergeBoard* board = _mergeBoard.Get()) {
        board->Init(nullptr);
        board->TryPlaceInWeaponSlot(WeaponPlacement::LeftHand, _weaponInLeftHand.Get());
        board->TryPlaceInWeaponSlot(WeaponPlacement::RightHand, _weaponInRightHand.Get());
    }
}

void Level::InvokeWinState() { EventManager::Invoke(MainEnumEvent::Win); }

void Level::InvokeLoseState() { EventManager::Invoke(MainEnumEvent::Fail); }

} // namespace game
