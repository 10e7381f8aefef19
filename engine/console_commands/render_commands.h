// The renderer's console commands: `screenshot FILE` writes the current frame as a PNG.
#pragma once

namespace engine {

// Registered by a start-up hook (Application::StartupPhase::BeforeFirstScene).
void RegisterRenderCommands();

} // namespace engine
