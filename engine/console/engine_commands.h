// The engine's own console commands: help, quit, wait, scene.list, obj.find, obj.list,
// prefs.get, prefs.keys.
#pragma once

namespace engine::console_detail {

void RegisterEngineCommands();

} // namespace engine::console_detail
