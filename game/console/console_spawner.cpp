/*
 * Creates the console object from a template on Awake, provided the config exists and enables it.
 */
#include "game/console/console_spawner.h"

#include "game/console/console_config.h"

#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/scene/instantiate.h"

namespace game {

MA_REGISTER(ConsoleSpawner, engine::Behaviour)

void ConsoleSpawner::Reflect(engine::reflect::TypeBuilder<ConsoleSpawner>& t) {
    t.Field("_consoleTemplate", &ConsoleSpawner::_consoleTemplate)
        .Field("_parent", &ConsoleSpawner::_parent);
}

void ConsoleSpawner::Awake() {
    _config = ConsoleConfig::InstanceOrNull();
    // Checked before the template, so a disabled console does not log an error about a missing
    // one.
    if (!_config || !_config->EnableDebugConsole()) return;
    const engine::Template* console = _consoleTemplate.Get();
    if (!console) {
        engine::Log::Error("ConsoleSpawner on {}: no console template", gameObject().Name());
        return;
    }
    // Without a parent set, the console goes under the spawner's own object.
    engine::Instantiate(console, _parent ? _parent.Get() : &transform());
}

} // namespace game
