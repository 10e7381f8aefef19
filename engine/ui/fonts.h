// The fonts text draws with: font assets of the current world by content path. DejaVu Sans
// (regular and bold) ships in content/fonts with its licence and covers Latin and Cyrillic.
#pragma once
#include <string>

namespace engine::ui {

class Font;

inline constexpr const char* DEFAULT_FONT = "fonts/DejaVuSans.ttf";
inline constexpr const char* DEFAULT_BOLD_FONT = "fonts/DejaVuSans-Bold.ttf";

// A font by content path; a font that cannot be loaded is reported (by the asset cache) and
// reads as the default font (nullptr only when that is missing too).
const Font* GetFont(const std::string& contentPath);
const Font* DefaultFont(bool bold = false);

} // namespace engine::ui
