#include "game/units/level.h"

#include "game/events/event_manager.h"
#include "game/flow/level_loop_events.h"

namespace game {

MA_REGISTER(Level, engine::Behaviour)

void Level::Reflect(engine::reflect::TypeBuilder<Level>& t) {
    t.Method("InvokeWinState", &Level::InvokeWinState).Method("InvokeLoseState", &Level::InvokeLoseState);
}

void Level::Init() { _initialized = true; }

void Level::InvokeWinState() { EventManager::Invoke(MainEnumEvent::Win); }

void Level::InvokeLoseState() { EventManager::Invoke(MainEnumEvent::Fail); }

} // namespace game
