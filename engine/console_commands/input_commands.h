// Console commands that drive the pointer through the scripted input source, in reference
// units (1080x1920 portrait, origin bottom-left, +Y up):
//   input.tap X Y
//   input.drag X1 Y1 X2 Y2 SECONDS
// Registered by a start-up hook (Application::StartupPhase::BeforeFirstScene).
#pragma once

namespace engine {

void RegisterInputCommands();

} // namespace engine
