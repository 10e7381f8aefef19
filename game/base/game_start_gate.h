// Holds the hero at the start of a level while the start popup is the hub before play: the
// game screen holds it when it opens that popup and lets it go when the popup closes. Without a
// start popup (tests, tools, a game screen that does not open one) nothing holds the hero.
#pragma once

namespace game::GameStartGate {

void Hold();
void Release();
bool IsHeld();

} // namespace game::GameStartGate
