/*
 * Loads the record lazily through Data(), and changes it by copying, setting one flag and handing
 * the copy to SetData, which updates cache and save together.
 */
#include "game/meta/unlockable_item.h"

#include "game/saving/save_system.h"

namespace game {

MA_REGISTER(UnlockableItem::SaveData, engine::reflect::NoBase)

void UnlockableItem::SaveData::Reflect(engine::reflect::TypeBuilder<SaveData>& t) {
    t.Field("IsUnlocked", &SaveData::IsUnlocked).Field("IsRewardEarned", &SaveData::IsRewardEarned);
}

UnlockableItem::UnlockableItem(UnlockConditionList conditions, std::string savingKey,
                               bool isUnlockFromStart, bool isEarnedFromStart,
                               std::function<void()> earnRewardCallback)
    : _unlockConditions(std::move(conditions)), _savingKey(std::move(savingKey)),
      _isUnlockFromStart(isUnlockFromStart), _isEarnedFromStart(isEarnedFromStart),
      _earnRewardCallback(std::move(earnRewardCallback)) {}

const UnlockableItem::SaveData& UnlockableItem::Data() {
    if (!_data) {
        if (SaveSystem::HasKey(_savingKey)) {
            _data = SaveSystem::Load<SaveData>(_savingKey, SaveData{});
        } else {
            // The start flags count only here; once a record exists, changing them has no effect
            // on it. SetData also fills _data, which the return below needs.
            SetData(SaveData{_isUnlockFromStart, _isEarnedFromStart});
        }
    }
    return *_data;
}

void UnlockableItem::SetData(const SaveData& data) {
    _data = data;
    SaveSystem::Save(_savingKey, data);
}

bool UnlockableItem::TryUnlock() {
    // Null entries are skipped. A failed condition leaves the record alone, so an item unlocked
    // earlier stays unlocked.
    for (auto& condition : _unlockConditions)
        if (condition && !condition->IsMatch()) return false;
    ForceUnlock();
    return true;
}

void UnlockableItem::ForceUnlock() {
    SaveData data = Data();
    data.IsUnlocked = true;
    SetData(data);
}

void UnlockableItem::ForceEarnReward() {
    // Makes sure the record exists before the callback runs. The copy is taken only afterwards,
    // since one taken earlier would overwrite changes the callback made, such as an unlock.
    Data();
    if (_earnRewardCallback) _earnRewardCallback();
    SaveData data = Data(); // as the reward left it
    data.IsRewardEarned = true;
    SetData(data);
}

bool UnlockableItem::TryEarnReward() {
    if (!IsUnlocked() || IsEarnedReward()) return false;
    ForceEarnReward();
    return true;
}

} // namespace game
