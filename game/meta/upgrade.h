// Upgrade tracks: an ordered list of upgrade records with a current position. Buying moves the
// position on; at the end a plain track stays on its last record and a looped one wraps. The
// shop item is the track the game saves (shop_item.h); UpgradesComponent and UpgradeArray<T> keep
// the position in memory; UpgradeContainer<T> is a typed view over any track.
//   auto health = shopItem->GetContainer<HeroHealthUpgrade>();
//   int bonus = health->CurrentUpgrade() ? health->CurrentUpgrade()->Health : 0;
#pragma once
#include "game/meta/price.h"
#include "game/meta/product.h"
#include "game/meta/reward.h"

#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace game {

// The values of one step of a track. Receiving it as a reward does nothing by itself: what a
// step changes is read from the track's current upgrade by whoever applies it.
class Upgrade : public IReward {
    MA_TYPE(Upgrade)
    void TakeReward() override {}
};

class UpgradeExample final : public Upgrade {
    MA_TYPE(UpgradeExample)
    int32_t Damage = 0;
};

// A step that gives its reward when it is bought: the days of the daily reward.
class RewardUpgrade final : public Upgrade {
    MA_TYPE(RewardUpgrade)
    void TakeReward() override {
        if (Reward) Reward->TakeReward();
    }
    std::shared_ptr<IReward> Reward;
};

// One purchasable step of a track.
class UpgradableProduct final : public ProductBase<Upgrade, IPrice> {
    MA_TYPE(UpgradableProduct)
    UpgradableProduct() = default;
    UpgradableProduct(std::shared_ptr<Upgrade> reward, std::shared_ptr<IPrice> price) {
        _reward = std::move(reward);
        _price = std::move(price);
    }
    Upgrade* GetUpgrade() const { return _reward.get(); }
    const std::shared_ptr<Upgrade>& UpgradePtr() const { return _reward; }
};

using UpgradeList = std::vector<std::shared_ptr<Upgrade>>;

// The position a write of `value` gives on a track of `count` upgrades. Not looped: clamped to
// 0..count-1. Looped: wrapped with the period count-1, so a looped track comes back to 0 when
// it would reach its last index (count 1 always gives 0).
int32_t UpgradePosition(int64_t value, int32_t count, bool looped);

template <class T>
class UpgradeContainer;

class IUpgradeHolder {
public:
    virtual ~IUpgradeHolder() = default;
    virtual const UpgradeList& Upgrades() const = 0;
    virtual bool IsLoopedUpgrades() const = 0;
    virtual void SetIsLoopedUpgrades(bool looped) = 0;
    virtual int32_t CurrentUpgradeIndex() const = 0;
    // Applies the clamp-or-wrap rule, stores the position and raises Upgraded, even when the
    // position did not change.
    virtual void SetCurrentUpgradeIndex(int32_t value) = 0;
    // Raised with the new current upgrade on every write of the position.
    virtual engine::Signal<Upgrade*>& Upgraded() = 0;

    // The upgrade at the position; null for an empty track.
    Upgrade* CurrentUpgrade() const;

    // A typed view of this track; the holder must outlive it. Tracks that are not scene or
    // asset objects (UpgradeArray<T>) offer none.
    template <class T>
    std::unique_ptr<UpgradeContainer<T>> GetContainer();

protected:
    // The object whose life the views follow; null when views are not supported.
    virtual engine::Object* ContainerOwner() { return nullptr; }
};

class UpgradesComponent final : public engine::Behaviour, public IUpgradeHolder {
    MA_TYPE(UpgradesComponent)
    const UpgradeList& Upgrades() const override { return _upgrades; }
    bool IsLoopedUpgrades() const override { return _isLoopedUpgrades; }
    void SetIsLoopedUpgrades(bool looped) override { _isLoopedUpgrades = looped; }
    int32_t CurrentUpgradeIndex() const override { return _currentUpgradeIndex; }
    void SetCurrentUpgradeIndex(int32_t value) override;
    engine::Signal<Upgrade*>& Upgraded() override { return _upgraded; }

protected:
    engine::Object* ContainerOwner() override { return this; }

private:
    UpgradeList _upgrades; // "Upgrades" in content
    bool _isLoopedUpgrades = false;
    int32_t _currentUpgradeIndex = 0;
    engine::Signal<Upgrade*> _upgraded;
};

// A track held in memory by code. The start position is taken as given. (Named apart from
// its Upgrades() member, which C++ would read as a constructor.)
template <class T>
class UpgradeArray final : public IUpgradeHolder {
public:
    UpgradeArray(std::vector<std::shared_ptr<T>> upgrades, int32_t start, bool looped)
        : _array(std::move(upgrades)), _index(start), _looped(looped) {
        _upgrades.assign(_array.begin(), _array.end());
    }
    const std::vector<std::shared_ptr<T>>& Array() const { return _array; }
    const UpgradeList& Upgrades() const override { return _upgrades; }
    bool IsLoopedUpgrades() const override { return _looped; }
    void SetIsLoopedUpgrades(bool looped) override { _looped = looped; }
    int32_t CurrentUpgradeIndex() const override { return _index; }
    void SetCurrentUpgradeIndex(int32_t value) override {
        _index = UpgradePosition(value, int32_t(_upgrades.size()), _looped);
        _upgraded.Raise(CurrentUpgrade());
    }
    engine::Signal<Upgrade*>& Upgraded() override { return _upgraded; }

private:
    std::vector<std::shared_ptr<T>> _array;
    UpgradeList _upgrades;
    int32_t _index;
    bool _looped;
    engine::Signal<Upgrade*> _upgraded;
};

// A typed view: the holder's upgrades seen as T (an upgrade of another kind reads as null),
// its notifications re-raised as T. Position and looped flag are the holder's.
template <class T>
class UpgradeContainer final : public IUpgradeHolder {
public:
    UpgradeContainer(IUpgradeHolder& holder, engine::Object& owner)
        : _holder(&holder), _owner(&owner) {
        for (auto& upgrade : holder.Upgrades())
            _typed.push_back(std::dynamic_pointer_cast<T>(upgrade));
        _relay = [this](Upgrade* upgrade) { _typedUpgraded.Raise(dynamic_cast<T*>(upgrade)); };
        holder.Upgraded().Subscribe(_relay);
    }
    ~UpgradeContainer() override {
        if (_owner) _holder->Upgraded().Unsubscribe(_relay);
    }
    UpgradeContainer(const UpgradeContainer&) = delete;
    UpgradeContainer& operator=(const UpgradeContainer&) = delete;

    const std::vector<std::shared_ptr<T>>& Array() const { return _typed; }
    T* CurrentUpgradeAs() const {
        int32_t index = CurrentUpgradeIndex();
        return index >= 0 && index < int32_t(_typed.size()) ? _typed[index].get() : nullptr;
    }
    engine::Signal<T*>& TypedUpgraded() { return _typedUpgraded; }

    const UpgradeList& Upgrades() const override { return Holder().Upgrades(); }
    bool IsLoopedUpgrades() const override { return Holder().IsLoopedUpgrades(); }
    void SetIsLoopedUpgrades(bool looped) override { Holder().SetIsLoopedUpgrades(looped); }
    int32_t CurrentUpgradeIndex() const override { return Holder().CurrentUpgradeIndex(); }
    void SetCurrentUpgradeIndex(int32_t value) override { Holder().SetCurrentUpgradeIndex(value); }
    engine::Signal<Upgrade*>& Upgraded() override { return Holder().Upgraded(); }

private:
    IUpgradeHolder& Holder() const {
        if (!_owner) throw std::logic_error("UpgradeContainer: its track no longer exists");
        return *_holder;
    }
    IUpgradeHolder* _holder;
    engine::Ref<engine::Object> _owner;
    std::vector<std::shared_ptr<T>> _typed;
    engine::Delegate<void(Upgrade*)> _relay;
    engine::Signal<T*> _typedUpgraded;
};

template <class T>
std::unique_ptr<UpgradeContainer<T>> IUpgradeHolder::GetContainer() {
    engine::Object* owner = ContainerOwner();
    if (!owner) throw std::logic_error("GetContainer is not implemented for this track");
    return std::make_unique<UpgradeContainer<T>>(*this, *owner);
}

} // namespace game
