// ShopItem: one thing the player can buy, authored as an asset and identified by its name. Three
// modes: a single product; a sequence of products bought one after the other (multiply); an
// upgrade track whose position is saved ("shop.<name>.Upgrades"). An item may be locked behind
// conditions and carry a one-time reward for unlocking (UnlockableItem).
//   if (ShopHandler::TryBuy(item)) ...   // buttons: vibration and the purchase sound
#pragma once
#include "game/meta/product.h"
#include "game/meta/unlockable_item.h"
#include "game/meta/upgrade.h"

#include "engine/assets/asset.h"
#include "engine/reflect/reflect.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

// What selecting an item in a shop view does (the skin selector selects a skin).
class ISelected {
public:
    virtual ~ISelected() = default;
    virtual void Select() = 0;
    virtual void Deselect() = 0;
    virtual bool IsSelected() const = 0;
};

class ShopItem final : public engine::Asset, public IUpgradeHolder {
    MA_TYPE(ShopItem)

    bool CanBuy();
    // False, with nothing spent, for a locked item, an unaffordable product or a multiply item
    // past its end.
    bool TryBuy();

    // Upgrade track: the product owned at the position, and the one the next purchase pays for.
    const UpgradableProduct* GetProduct() const;
    const UpgradableProduct* GetNextProduct() const;
    game::Product* GetCurrentMultiplyProduct();
    bool IsReachMultiplyLimit() const;
    // What the next purchase pays, whatever the mode; null when nothing is left to buy.
    IPrice* NextPrice();

    bool IsUnlocked();
    bool TryUnlock();
    void ForceUnlock();
    bool TryEarnReward();
    void ForceEarnReward();
    bool IsEarnedReward();
    game::UnlockableItem& UnlockableItem();
    void SetIsUnlockFromStart(bool value);
    void SetIsEarnedFromStart(bool value);

    IReward* Reward() const { return Product.Reward(); }
    IPrice* Price() const { return Product.Price(); }
    int32_t MultiplyProductIndex() const;

    const UpgradeList& Upgrades() const override;
    bool IsLoopedUpgrades() const override { return _isLoopedUpgrades; }
    void SetIsLoopedUpgrades(bool looped) override { _isLoopedUpgrades = looped; }
    int32_t CurrentUpgradeIndex() const override;
    void SetCurrentUpgradeIndex(int32_t value) override;
    engine::Signal<Upgrade*>& Upgraded() override { return _upgraded; }

    std::string PrefsKey() const { return "shop." + Name() + ".Upgrades"; }
    std::string MultiplyPrefsKey() const { return "shop." + Name() + ".m"; }
    std::string SavingKey() const { return "Unlocks." + Name(); }
    // "plain", "multiply" or "upgrades".
    const char* ModeName() const;

    bool IsMultiply = false;
    bool IsInfinityBuy = false;
    std::vector<game::Product> Products;
    game::Product Product;
    std::shared_ptr<ISelected> Selected;
    bool IsUnlockable = false;
    UnlockConditionList UnlockConditions;
    bool IsUpgradable = false;
    std::vector<UpgradableProduct> UpgradeProducts; // "Upgrades" in content

protected:
    engine::Object* ContainerOwner() override { return this; }

private:
    void SetMultiplyProductIndex(int32_t index);

    bool _isUnlockFromStart = false;
    bool _isEarnedFromStart = false;
    bool _isLoopedUpgrades = false;
    std::unique_ptr<game::UnlockableItem> _unlockableItem;
    mutable std::optional<UpgradeList> _upgrades;
    engine::Signal<Upgrade*> _upgraded;
};

// The purchase entry point of buttons: a successful purchase vibrates once and plays
// "Upgrade_Successful".
class ShopHandler {
public:
    static bool TryBuy(ShopItem& item);
};

} // namespace game
