/*
 * Turns a track's current upgrade step into a number: each BonusOf casts the step to its own kind,
 * so a null track, a track without a current step and a step of the other kind give 0 instead of
 * failing.
 */
#include "game/meta/game_upgrades.h"

namespace game {

MA_REGISTER(HeroHealthUpgrade, Upgrade)
MA_REGISTER(CoinsPerWinUpgrade, Upgrade)

void HeroHealthUpgrade::Reflect(engine::reflect::TypeBuilder<HeroHealthUpgrade>& t) {
    t.Field("Health", &HeroHealthUpgrade::Health);
}

void CoinsPerWinUpgrade::Reflect(engine::reflect::TypeBuilder<CoinsPerWinUpgrade>& t) {
    t.Field("Coins", &CoinsPerWinUpgrade::Coins);
}

int32_t HeroHealthUpgrade::BonusOf(const IUpgradeHolder* track) {
    auto* step = track ? dynamic_cast<const HeroHealthUpgrade*>(track->CurrentUpgrade()) : nullptr;
    return step ? step->Health : 0;
}

int32_t CoinsPerWinUpgrade::BonusOf(const IUpgradeHolder* track) {
    auto* step = track ? dynamic_cast<const CoinsPerWinUpgrade*>(track->CurrentUpgrade()) : nullptr;
    return step ? step->Coins : 0;
}

} // namespace game
