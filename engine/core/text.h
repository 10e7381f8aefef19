// Small text helpers shared by the engine and the game.
#pragma once
#include <string_view>

namespace engine {

// Without leading and trailing spaces, tabs and line ends.
inline std::string_view Trim(std::string_view text) {
    constexpr std::string_view SPACE = " \t\r\n";
    size_t first = text.find_first_not_of(SPACE);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

} // namespace engine
