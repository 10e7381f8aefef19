// The game's own upgrade kinds, sold as shop item tracks: more health for the hero, more coins
// for a win. Whoever applies them reads the current step of the track.
//   int bonus = HeroHealthUpgrade::BonusOf(shopItem);
#pragma once
#include "game/meta/upgrade.h"

#include <cstdint>

namespace game {

class HeroHealthUpgrade final : public Upgrade {
    MA_TYPE(HeroHealthUpgrade)
    // The extra health of the track's current step; 0 without a track.
    static int32_t BonusOf(const IUpgradeHolder* track);
    int32_t Health = 0;
};

class CoinsPerWinUpgrade final : public Upgrade {
    MA_TYPE(CoinsPerWinUpgrade)
    static int32_t BonusOf(const IUpgradeHolder* track);
    int32_t Coins = 0;
};

} // namespace game
