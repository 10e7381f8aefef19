/*
 * Exposes two popups to content through reflection and implements their click handlers. NoThanks
 * and SetSpecialLevel both close the popup, but only NoThanks runs the end action; ADSAddKey
 * writes its log line and leaves the popup open.
 */
#include "game/ui/ad_popups.h"

#include "engine/core/log.h"

namespace game {

MA_REGISTER(BonusLevelPopup, game::Popup)
MA_REGISTER(ChestPopup, game::Popup)

void BonusLevelPopup::Reflect(engine::reflect::TypeBuilder<BonusLevelPopup>& t) {
    t.Method("NoThanks", &BonusLevelPopup::NoThanks)
        .Method("SetSpecialLevel", &BonusLevelPopup::SetSpecialLevel);
}

void ChestPopup::Reflect(engine::reflect::TypeBuilder<ChestPopup>& t) {
    t.Field("_keyCountText", &ChestPopup::_keyCountText)
        .Field("_coinsCountText", &ChestPopup::_coinsCountText)
        .Field("_addKeysCountText", &ChestPopup::_addKeysCountText)
        .Field("_nextButton", &ChestPopup::_nextButton)
        .Field("_adsButton", &ChestPopup::_adsButton)
        .Field("startKeysCount", &ChestPopup::startKeysCount)
        .Method("HandleChest", &ChestPopup::HandleChest)
        .Method("UpdateCOunter", &ChestPopup::UpdateCOunter)
        .Method("ADSAddKey", &ChestPopup::ADSAddKey);
}

void BonusLevelPopup::NoThanks() {
    // The action stays empty until Initialize sets it, and calling an empty std::function throws.
    // It runs before Close is called.
    if (_endClickAction) _endClickAction();
    Close();
}

void BonusLevelPopup::SetSpecialLevel() {
    engine::Log::Info("This ADS Invoke");
    Close();
}

void ChestPopup::ADSAddKey() { engine::Log::Info("Invoke ADS"); }

} // namespace game
