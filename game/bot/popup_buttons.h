// The button the autoplay bot presses on each popup, by the popup's name, as a player who wants
// to get on with playing would: accept the consent, collect the daily reward (then close it),
// play, next after a win, restart after a loss, and the way out of the others.
#pragma once
#include <optional>
#include <string_view>

namespace game::bot {

// The name of the button object under the popup; empty for a popup that ends on a press
// anywhere (the tutorial); none for a popup the bot does not know.
std::optional<std::string_view> ButtonToPress(std::string_view popupName);

} // namespace game::bot
