// UnlockableItem: the unlock and one-time reward state of a shop item, saved as JSON under
// "Unlocks.<item name>" and cached. The record is written with the start values on first read.
#pragma once
#include "game/meta/unlock_conditions.h"

#include "engine/reflect/reflect.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

using UnlockConditionList = std::vector<std::shared_ptr<IUnlockCondition>>;

class UnlockableItem {
public:
    struct SaveData {
        MA_TYPE(SaveData)
        bool IsUnlocked = false;
        bool IsRewardEarned = false;
    };

    UnlockableItem(UnlockConditionList conditions, std::string savingKey, bool isUnlockFromStart,
                   bool isEarnedFromStart, std::function<void()> earnRewardCallback);
    virtual ~UnlockableItem() = default;

    virtual const UnlockConditionList& UnlockConditions() const { return _unlockConditions; }
    virtual bool IsUnlockFromStart() const { return _isUnlockFromStart; }
    virtual void SetIsUnlockFromStart(bool value) { _isUnlockFromStart = value; }
    // Unlocks when every condition matches (no conditions: always).
    virtual bool TryUnlock();
    virtual void ForceUnlock();
    virtual bool IsUnlocked() { return Data().IsUnlocked; }
    virtual bool IsEarnedFromStart() const { return _isEarnedFromStart; }
    virtual void SetIsEarnedFromStart(bool value) { _isEarnedFromStart = value; }
    // Gives the reward and marks it earned.
    virtual void ForceEarnReward();
    // Only once, and only when unlocked.
    virtual bool TryEarnReward();
    virtual bool IsEarnedReward() { return Data().IsRewardEarned; }

    const std::string& SavingKey() const { return _savingKey; }
    const SaveData& Data();
    void SetData(const SaveData& data);

private:
    UnlockConditionList _unlockConditions;
    std::string _savingKey;
    bool _isUnlockFromStart;
    bool _isEarnedFromStart;
    std::function<void()> _earnRewardCallback;
    std::optional<SaveData> _data;
};

} // namespace game
