// QuestManager: the quests the player holds, saved as "Quests.Count" and "Quests.<position>",
// handed out per section once the section's real-time period has run out, advanced and dropped
// when their time limit expires by the updater ("Quests Updater", a scene object that survives
// scene loads, ticking every QuestsConfig.UpdateQuestsTime seconds).
#pragma once
#include "game/meta/quest.h"
#include "game/meta/real_time_timer.h"

#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace game {

// The saved periods of the quests popup's two sections.
struct QuestsPopupKeys {
    static constexpr const char* PREFS_KEY_DAILY = "Meta.QuestsRefushTime.Daily";
    static constexpr const char* PREFS_KEY_WEEKLY = "Meta.QuestsRefushTime.Weekly";
};

class QuestManager {
public:
    static constexpr const char* QUESTS_COUNT_KEY = "Quests.Count";
    static constexpr const char* QUESTS_KEY = "Quests.";

    // Loaded from the store on first access.
    static std::vector<QuestData>& QuestsData();
    // Throws std::invalid_argument "quest is null" for no quest.
    static void GiveQuest(Quest* quest);
    // Advances counted time limits and drops the quests whose limit expired (they pay nothing).
    // Saves (with auto-save on) when a held quest changed, and on the first tick after loading.
    static void Tick(float dt);
    // `record` is one of QuestsData(); nothing happens for another.
    static void RemoveQuest(const QuestData& record);
    static void SaveQuestsData();
    // The reward of a completed quest, once: the quest is then removed. False when the quest is
    // not complete (nothing happens).
    static bool EarnReward(const QuestData& record);

    // Once the section's period has run out: a new period starts now, the section's quests are
    // dropped and AddedQuestCount new ones drawn from its pool. True when that happened.
    static bool RequestToResetQuests(RealTimeTimer& timer,
                                     const QuestsConfig::QuestsTypeInfo& info);
    // The held quests of a section, in list order.
    static std::vector<QuestData*> QuestsOf(const QuestsConfig::QuestsTypeInfo& info);

    static engine::Signal<const QuestData&, int32_t> CompletionTimeOut;
    static engine::Signal<const QuestData&> QuestReceived;
    static engine::Signal<const QuestData&, int32_t> QuestRemoved;
    static engine::Signal<> AnyQuestDataChanged;
    static inline bool IsAutoSave = true;

    static void ResetForTests();

private:
    static void LoadQuests();
    static inline std::optional<std::vector<QuestData>> _questsData;
    static inline std::vector<size_t> _questIndexesForRemove;
    static inline bool _tickSaved = false; // a tick saved since the quests were loaded
};

class QuestsUpdater final : public engine::Behaviour {
    MA_TYPE(QuestsUpdater)
    void OnEnable() override;

    // Creates the updater object when quests are enabled (at start-up, before the first scene).
    static void CreateAtStartup();

private:
    engine::Task Run();
};

} // namespace game
