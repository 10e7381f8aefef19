/*
 * Looks a popup's name up in a constant table, by exact and case-sensitive comparison, and returns
 * the button paired with it.
 */
#include "game/bot/popup_buttons.h"

#include <array>
#include <utility>

namespace game::bot {

std::optional<std::string_view> ButtonToPress(std::string_view popupName) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> buttons{{
        {"LicensePopup", "AcceptButton"},
        // The same button collects today's reward, then closes the popup.
        {"StickyFactorPopup", "CollectButton"},
        {"StartGamePopup", "PlayButton"},
        {"TutorialPopup", ""},
        {"WinPopup", "NextButton"},
        {"LosePopup", "RestartButton"},
        {"PausePopup", "ResumeButton"},
        {"SettingsPopup", "DoneButton"},
        {"QuestsPopup", "CloseButton"},
        {"SkinsPopup", "CloseButton"},
    }};
    // A linear search is enough for so short a table. The returned view points at a string
    // literal, so it stays valid after the call.
    for (const auto& [popup, button] : buttons)
        if (popup == popupName) return button;
    return std::nullopt;
}

} // namespace game::bot
