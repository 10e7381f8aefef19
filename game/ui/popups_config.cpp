/*
 * Turns the configured template list into Popup pointers and searches it by name. The pointers
 * lead to the templates' own popups, not to copies.
 */
#include "game/ui/popups_config.h"

namespace game {

MA_REGISTER(PopupsConfig, ObjectConfigBase)

void PopupsConfig::Reflect(engine::reflect::TypeBuilder<PopupsConfig>& t) {
    t.Field("popups", &PopupsConfig::popups)
        .Field("PopupsBackground", &PopupsConfig::PopupsBackground)
        .Field("QuestsPopup", &PopupsConfig::QuestsPopup)
        .Field("SkinsPopup", &PopupsConfig::SkinsPopup)
        .Field("StickyFactorPopup", &PopupsConfig::StickyFactorPopup);
}

std::vector<Popup*> PopupsConfig::Templates() const {
    std::vector<Popup*> out;
    for (const auto& templ : popups) {
        // Empty entries, templates without a root and roots without a Popup are left out, so
        // callers need no null checks.
        engine::GameObject* root = templ ? templ->Root() : nullptr;
        if (auto* popup = root ? root->GetComponent<Popup>() : nullptr) out.push_back(popup);
    }
    return out;
}

Popup* PopupsConfig::FindByName(const std::string& popupName) const {
    // The match is exact, including case.
    for (Popup* popup : Templates())
        if (popup->gameObject().Name() == popupName) return popup;
    return nullptr;
}

} // namespace game
