// Console command of the popups:
//   ui.popups   the open popups of every screen, top first, each with its background
#pragma once

namespace game {

void RegisterPopupCommands();

} // namespace game
