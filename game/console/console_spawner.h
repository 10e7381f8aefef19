// ConsoleSpawner: creates the developer console from its template under the parent when it is
// created, if ConsoleConfig enables the console. The console's object registers the game's
// commands for as long as it exists (see GameConsole).
#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"

namespace engine {
class Template;
class Transform;
} // namespace engine

namespace game {

class ConsoleConfig;

class ConsoleSpawner : public engine::Behaviour {
    MA_TYPE(ConsoleSpawner)

    void Awake() override;

private:
    engine::Ref<engine::Template> _consoleTemplate;
    engine::Ref<engine::Transform> _parent;
    engine::Ref<ConsoleConfig> _config;
};

} // namespace game
