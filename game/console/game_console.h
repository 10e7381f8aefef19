// GameConsole: the developer console's object. While it exists the game's command groups are
// registered with the engine's console: "cfg." (configuration assets), "meta.currency."
// (currencies), "g." and the unprefixed "player.damageable" (the hero) and "game.damageable."
// (any damageable), with the parsers their arguments need.
#pragma once
#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

namespace game {

class GameConsole : public engine::Behaviour {
    MA_TYPE(GameConsole)

    void Awake() override;
    void OnDestroy() override;

    // Registers every group and parser (also for tests); Unregister takes the commands away.
    static void RegisterCommands();
    static void UnregisterCommands();
};

} // namespace game
