// LevelRewards (in the game scene): what a level pays and what it counts. Every enemy kill pays
// coins, a win pays its coins plus the coins-per-win upgrade, so the level's earned-currency
// count and the win popup include them; each win also grows the tracked variable "Levels Won".
#pragma once
#include "game/events/dispose_container.h"

#include "engine/core/component.h"
#include "engine/reflect/reflect.h"

#include <cstdint>

namespace game {

class Currency;
class ShopItem;
struct VariableData;

class LevelRewards final : public engine::Behaviour {
    MA_TYPE(LevelRewards)
    static constexpr const char* LevelsWonKey = "Levels Won";
    static constexpr const char* KillsKey = "Enemy Kills";

    void OnEnable() override;
    void OnDisable() override;

    // The coins a win pays now.
    int32_t WinCoins() const;

private:
    void OnWin();
    void OnVariableChange(const VariableData& data);

    engine::Ref<game::Currency> _currency;
    int32_t _coinsPerKill = 5;
    int32_t _coinsPerWin = 50;
    // Optional: a track of CoinsPerWinUpgrade steps.
    engine::Ref<ShopItem> _coinsPerWinUpgrade;
    int32_t _killsSeen = 0;
    EventDisposal _disposal;
};

} // namespace game
