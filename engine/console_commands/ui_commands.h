// Console commands of the user interface:
//   ui.click PATH   press the element at that object path as a finger would (through the
//                   routing), or fail saying why it cannot be clicked
//   ui.list         the visible interactive elements with their paths and rectangles
// Registered by a start-up hook (Application::StartupPhase::BeforeFirstScene).
#pragma once

namespace engine::ui {

void RegisterUiCommands();

} // namespace engine::ui
