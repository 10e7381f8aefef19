// The renderer's console commands: `screenshot FILE` writes the current frame as a PNG.
#pragma once

namespace engine {

// Registers the commands (the application calls it once at start-up, after the console exists).
void RegisterRenderCommands();

} // namespace engine
