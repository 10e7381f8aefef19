/*
 * Turns a requested upgrade number into a position in the list and tells listeners which upgrade
 * is current. SetCurrentUpgradeIndex stores the result of UpgradePosition, then raises the signal
 * with what CurrentUpgrade finds there.
 */
#include "game/meta/upgrade.h"

#include <algorithm>
#include <cmath>

namespace game {

MA_REGISTER(Upgrade, IReward)
MA_REGISTER(UpgradeExample, Upgrade)
MA_REGISTER(RewardUpgrade, Upgrade)
MA_REGISTER(UpgradableProduct, IProduct)
MA_REGISTER(UpgradesComponent, engine::Behaviour)

void Upgrade::Reflect(engine::reflect::TypeBuilder<Upgrade>&) {}

void UpgradeExample::Reflect(engine::reflect::TypeBuilder<UpgradeExample>& t) {
    t.Field("Damage", &UpgradeExample::Damage);
}

void RewardUpgrade::Reflect(engine::reflect::TypeBuilder<RewardUpgrade>& t) {
    t.Field("Reward", &RewardUpgrade::Reward);
}

void UpgradableProduct::Reflect(engine::reflect::TypeBuilder<UpgradableProduct>& t) {
    t.Field("_reward", &UpgradableProduct::_reward).Field("_price", &UpgradableProduct::_price);
}

void UpgradesComponent::Reflect(engine::reflect::TypeBuilder<UpgradesComponent>& t) {
    t.Field("Upgrades", &UpgradesComponent::_upgrades)
        .Field("IsLoopedUpgrades", &UpgradesComponent::_isLoopedUpgrades);
}

int32_t UpgradePosition(int64_t value, int32_t count, bool looped) {
    int64_t last = std::max(count - 1, 0);
    // Without looping, 4 upgrades turn 7 into 3 and -2 into 0. With one upgrade or none, last is 0
    // and the result is 0, which also keeps the modulo below from dividing by zero.
    if (!looped || last == 0) return int32_t(std::clamp<int64_t>(value, 0, last));
    int64_t wrapped = value % last;
    // In C++ the remainder takes the sign of the value: with last 3, -1 gives -1 and is shifted to
    // 2.
    return int32_t(wrapped < 0 ? wrapped + last : wrapped);
}

Upgrade* IUpgradeHolder::CurrentUpgrade() const {
    const UpgradeList& upgrades = Upgrades();
    int32_t index = CurrentUpgradeIndex();
    // An empty list has position 0 but no entry, so the bounds check returns null.
    return index >= 0 && index < int32_t(upgrades.size()) ? upgrades[index].get() : nullptr;
}

void UpgradesComponent::SetCurrentUpgradeIndex(int32_t value) {
    _currentUpgradeIndex = UpgradePosition(value, int32_t(_upgrades.size()), _isLoopedUpgrades);
    // Raised even when the position is unchanged, and with null when the list is empty.
    _upgraded.Raise(CurrentUpgrade());
}

} // namespace game
