/*
 * Works out what a shop item sells next, whether it can be bought, and moves its saved position on
 * after a purchase. The mode is tested in the same order throughout: upgrade track, then multiply,
 * then the single product. Positions are read from the save system on each use, under keys built
 * from the item's name, so a renamed asset no longer finds its progress. Locking and the one-time
 * reward go to an UnlockableItem created on first use.
 */
#include "game/meta/shop_item.h"

#include "game/audio/sound_player.h"
#include "game/audio/vibration.h"
#include "game/saving/save_system.h"

#include <algorithm>

namespace game {

MA_REGISTER(ShopItem, engine::Asset)

void ShopItem::Reflect(engine::reflect::TypeBuilder<ShopItem>& t) {
    // The quoted names are the content's keys; "IsLoopedUpgrades" and "Upgrades" fill members that
    // are named differently.
    t.Field("IsMultiply", &ShopItem::IsMultiply)
        .Field("IsInfinityBuy", &ShopItem::IsInfinityBuy)
        .Field("Products", &ShopItem::Products)
        .Field("Product", &ShopItem::Product)
        .Field("Selected", &ShopItem::Selected)
        .Field("IsUnlockable", &ShopItem::IsUnlockable)
        .Field("UnlockConditions", &ShopItem::UnlockConditions)
        .Field("_isUnlockFromStart", &ShopItem::_isUnlockFromStart)
        .Field("_isEarnedFromStart", &ShopItem::_isEarnedFromStart)
        .Field("IsUpgradable", &ShopItem::IsUpgradable)
        .Field("IsLoopedUpgrades", &ShopItem::_isLoopedUpgrades)
        .Field("Upgrades", &ShopItem::UpgradeProducts);
}

const char* ShopItem::ModeName() const {
    if (IsUpgradable) return "upgrades";
    return IsMultiply ? "multiply" : "plain";
}

// ---------------------------------------------------------------- upgrade track

const UpgradeList& ShopItem::Upgrades() const {
    // Built once and kept, so products added to UpgradeProducts after the first call do not appear
    // in this list.
    if (!_upgrades) {
        _upgrades.emplace();
        for (auto& product : UpgradeProducts) _upgrades->push_back(product.UpgradePtr());
    }
    return *_upgrades;
}

int32_t ShopItem::CurrentUpgradeIndex() const { return SaveSystem::Load<int32_t>(PrefsKey(), 0); }

void ShopItem::SetCurrentUpgradeIndex(int32_t value) {
    int32_t position = UpgradePosition(value, int32_t(UpgradeProducts.size()), _isLoopedUpgrades);
    // Saved before the signal is raised, so a listener that reads CurrentUpgradeIndex gets the new
    // position.
    SaveSystem::Save(PrefsKey(), position);
    _upgraded.Raise(CurrentUpgrade());
}

const UpgradableProduct* ShopItem::GetProduct() const {
    if (UpgradeProducts.empty()) return nullptr;
    int32_t last = int32_t(UpgradeProducts.size()) - 1;
    // The saved position may lie outside the list, for example after content was shortened: 7 with
    // five products gives the product at 4.
    return &UpgradeProducts[std::clamp(CurrentUpgradeIndex(), 0, last)];
}

const UpgradableProduct* ShopItem::GetNextProduct() const {
    if (UpgradeProducts.empty()) return nullptr;
    int32_t last = int32_t(UpgradeProducts.size()) - 1;
    // At the last position this is the last product again, not null, so callers that must notice
    // the end compare the index themselves.
    return &UpgradeProducts[std::clamp(CurrentUpgradeIndex() + 1, 0, last)];
}

// ---------------------------------------------------------------- multiply

int32_t ShopItem::MultiplyProductIndex() const {
    return SaveSystem::Load<int32_t>(MultiplyPrefsKey(), 0);
}

// The index walks Products: an endless item comes back to the first product after the last;
// otherwise it stops one past the last, which is the limit.
void ShopItem::SetMultiplyProductIndex(int32_t index) {
    // With three products, index 3 becomes 0 on an endless item and stays 3 otherwise, which
    // IsReachMultiplyLimit reads as the end. Adding count before the second remainder turns -1
    // into 2, as a C++ remainder keeps the sign. The empty list goes first because a remainder by
    // zero is undefined.
    int32_t count = int32_t(Products.size());
    if (count == 0)
        index = 0;
    else if (IsInfinityBuy)
        index = ((index % count) + count) % count;
    else
        index = std::clamp(index, 0, count);
    SaveSystem::Save(MultiplyPrefsKey(), index);
}

game::Product* ShopItem::GetCurrentMultiplyProduct() {
    if (Products.empty()) return nullptr;
    int32_t last = int32_t(Products.size()) - 1;
    // At the limit the index equals the size and this still returns the last product, so buying
    // and pricing also ask IsReachMultiplyLimit.
    return &Products[std::clamp(MultiplyProductIndex(), 0, last)];
}

bool ShopItem::IsReachMultiplyLimit() const {
    return MultiplyProductIndex() >= int32_t(Products.size()) && !IsInfinityBuy;
}

// ---------------------------------------------------------------- buying

bool ShopItem::CanBuy() {
    if (IsUnlockable && !IsUnlocked()) return false;
    if (IsUpgradable) {
        const UpgradableProduct* next = GetNextProduct();
        // The index test is what ends the track: with four products, position 2 may buy (3 < 4)
        // and position 3 may not.
        return next && CurrentUpgradeIndex() + 1 < int32_t(UpgradeProducts.size()) &&
               next->CanBuy();
    }
    if (!IsMultiply) return Product.CanBuy();
    game::Product* product = GetCurrentMultiplyProduct();
    return product && !IsReachMultiplyLimit() && product->CanBuy();
}

bool ShopItem::TryBuy() {
    if (IsUnlockable && !IsUnlocked()) return false;
    if (IsUpgradable) {
        // At the last position of a track that does not loop this buys the last product again
        // and keeps the position: a daily reward authored that way pays its last day on every
        // later day. Views offer a purchase only when CanBuy agrees.
        if (UpgradeProducts.empty()) return false;
        // Read once, so the product paid for and the position saved afterwards follow from the
        // same value.
        int32_t position = CurrentUpgradeIndex();
        auto& next =
            UpgradeProducts[std::clamp(position + 1, 0, int32_t(UpgradeProducts.size()) - 1)];
        // The position moves only after payment; a failed purchase leaves it as it was.
        if (!next.TryBuy()) return false;
        SetCurrentUpgradeIndex(position + 1);
        return true;
    }
    if (!IsMultiply) return Product.TryBuy();
    game::Product* product = GetCurrentMultiplyProduct();
    // The limit is tested before paying, since TryBuy on the product would spend.
    if (!product || IsReachMultiplyLimit() || !product->TryBuy()) return false;
    SetMultiplyProductIndex(MultiplyProductIndex() + 1);
    return true;
}

IPrice* ShopItem::NextPrice() {
    if (IsUpgradable) {
        // This also covers an empty track (0 + 1 >= 0), so GetNextProduct is not null below.
        if (CurrentUpgradeIndex() + 1 >= int32_t(UpgradeProducts.size())) return nullptr;
        return GetNextProduct()->Price();
    }
    if (!IsMultiply) return Product.Price();
    game::Product* product = GetCurrentMultiplyProduct();
    return product && !IsReachMultiplyLimit() ? product->Price() : nullptr;
}

// ---------------------------------------------------------------- unlocking

game::UnlockableItem& ShopItem::UnlockableItem() {
    if (!_unlockableItem) {
        // The callback holds `this`, which is valid because the item owns the UnlockableItem. The
        // reward comes from the single Product, whatever the item's mode.
        _unlockableItem = std::make_unique<game::UnlockableItem>(
            UnlockConditions, SavingKey(), _isUnlockFromStart, _isEarnedFromStart, [this] {
                if (IReward* reward = Product.Reward()) reward->TakeReward();
            });
    }
    return *_unlockableItem;
}

// An item that is not unlockable counts as unlocked, yet IsEarnedReward is false for it; neither
// creates the UnlockableItem in that case.
bool ShopItem::IsUnlocked() { return !IsUnlockable || UnlockableItem().IsUnlocked(); }
bool ShopItem::TryUnlock() { return UnlockableItem().TryUnlock(); }
void ShopItem::ForceUnlock() { UnlockableItem().ForceUnlock(); }
bool ShopItem::TryEarnReward() { return UnlockableItem().TryEarnReward(); }
void ShopItem::ForceEarnReward() { UnlockableItem().ForceEarnReward(); }
bool ShopItem::IsEarnedReward() { return IsUnlockable && UnlockableItem().IsEarnedReward(); }

void ShopItem::SetIsUnlockFromStart(bool value) {
    // The field serves an UnlockableItem created later; the call below updates one that already
    // exists.
    _isUnlockFromStart = value;
    UnlockableItem().SetIsUnlockFromStart(value);
}

void ShopItem::SetIsEarnedFromStart(bool value) {
    _isEarnedFromStart = value;
    UnlockableItem().SetIsEarnedFromStart(value);
}

bool ShopHandler::TryBuy(ShopItem& item) {
    // Vibration and sound follow only a completed purchase; a refused one returns silently.
    if (!item.TryBuy()) return false;
    Vibration::VibratePeek();
    SoundPlayer::PlaySoundFx("Upgrade_Successful");
    return true;
}

} // namespace game
