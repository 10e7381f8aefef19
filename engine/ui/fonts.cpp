/*
 * Resolves a content path to a loaded font with a fallback chain: the requested font or the bold
 * default first, then the regular default.
 */
#include "engine/ui/fonts.h"

#include "engine/assets/assets.h"
#include "engine/ui/font.h"

namespace engine::ui {

const Font* DefaultFont(bool bold) {
    if (bold)
        if (const Font* f = Assets::Load<Font>(DEFAULT_BOLD_FONT)) return f;
    return Assets::Load<Font>(DEFAULT_FONT);
}

const Font* GetFont(const std::string& contentPath) {
    if (contentPath.empty()) return DefaultFont();
    if (const Font* f = Assets::Load<Font>(contentPath)) return f;
    return DefaultFont();
}

} // namespace engine::ui
