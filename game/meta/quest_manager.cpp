/*
 * Owns the list of quests the player holds, loads it from the save on first use and writes it back
 * as a count plus one record per position. QuestsUpdater drives it with a repeating task whose
 * ticks advance the time limits and drop expired quests. Time runs in the lifetime object of the
 * shared asset, so ticks are copied from record to asset on loading and from asset to record on
 * each tick. Signals tell listeners about quests received, timed out or removed, and about any
 * change.
 */
#include "game/meta/quest_manager.h"

#include "game/meta/meta_game_config.h"
#include "game/saving/save_system.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/static_reset.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

#include <stdexcept>

namespace game {

MA_REGISTER(QuestsUpdater, engine::Behaviour)

void QuestsUpdater::Reflect(engine::reflect::TypeBuilder<QuestsUpdater>&) {}

engine::Signal<const QuestData&, int32_t> QuestManager::CompletionTimeOut;
engine::Signal<const QuestData&> QuestManager::QuestReceived;
engine::Signal<const QuestData&, int32_t> QuestManager::QuestRemoved;
engine::Signal<> QuestManager::AnyQuestDataChanged;

namespace {

// Keys follow the position in the list, so a removal moves each later record to a new key and the
// list has to be written again.
std::string RecordKey(size_t position) {
    return QuestManager::QUESTS_KEY + std::to_string(position);
}

// The held record's lifetime takes the record's times (the asset's lifetime is shared by every
// held copy of the quest).
void RestoreTimes(const QuestData& record) {
    Quest* quest = record.Scriptable();
    if (CountedLifeTime* counted = quest ? quest->Counted() : nullptr) {
        counted->StartTicks = record.StartTime;
        counted->CurrentTicks = record.Time;
    }
}

// The constant exists for its initialiser, which registers the hook during static initialisation.
const bool startup = [] {
    engine::Application::AddStartupHook(engine::Application::StartupPhase::BeforeFirstScene,
                                        &QuestsUpdater::CreateAtStartup);
    return true;
}();

} // namespace

void QuestManager::LoadQuests() {
    // The list exists from here on, even if nothing was saved, so QuestsData does not load again.
    _questsData.emplace();
    _tickSaved = false;
    int32_t count = SaveSystem::Load<int32_t>(QUESTS_COUNT_KEY, 0);
    for (int32_t i = 0; i < count; ++i) {
        QuestData record = SaveSystem::Load<QuestData>(RecordKey(i), QuestData{});
        if (!record.Scriptable()) {
            engine::Log::Error("saved quest {} (\"{}\") names no quest asset; dropped", i,
                               record.ScriptableName);
            continue;
        }
        // Must happen before the first Tick, which copies the asset's ticks over those of the
        // record.
        RestoreTimes(record);
        _questsData->push_back(std::move(record));
    }
}

std::vector<QuestData>& QuestManager::QuestsData() {
    if (!_questsData) LoadQuests();
    return *_questsData;
}

void QuestManager::GiveQuest(Quest* quest) {
    if (!quest) throw std::invalid_argument("quest is null");
    uint64_t start = 0;
    if (CountedLifeTime* counted = quest->Counted()) {
        start = counted->InitStartTime();
        // Start and current begin equal, so a new quest has no time elapsed.
        counted->StartTicks = counted->CurrentTicks = start;
    }
    QuestData record;
    record.ScriptableName = quest->Name();
    // This snapshot is the zero point from which progress is measured.
    record.StartData = quest->AttachedVariable.GetData();
    record.StartTime = record.Time = start;
    auto& quests = QuestsData();
    quests.push_back(record);
    // Earlier records keep their positions, so the count and the new record are enough: a third
    // quest writes a count of 3 and position 2. This is saved whatever IsAutoSave says.
    SaveSystem::Save<int32_t>(QUESTS_COUNT_KEY, int32_t(quests.size()));
    SaveSystem::Save(RecordKey(quests.size() - 1), record);
    // Passes the element in the list, not the local copy, because RemoveQuest recognises a record
    // by its address.
    QuestReceived.Raise(quests.back());
    AnyQuestDataChanged.Raise();
}

void QuestManager::Tick(float dt) {
    auto& quests = QuestsData();
    _questIndexesForRemove.clear();
    bool changed = false;
    for (size_t i = 0; i < quests.size(); ++i) {
        Quest* quest = quests[i].Scriptable();
        CountedLifeTime* counted = quest ? quest->Counted() : nullptr;
        if (counted) {
            counted->Tick(dt);
            // Compared before the two assignments below, which would hide the difference.
            changed |= quests[i].StartTime != counted->StartTicks ||
                       quests[i].Time != counted->CurrentTicks;
            quests[i].StartTime = counted->StartTicks;
            quests[i].Time = counted->CurrentTicks;
        }
        if (quest && quest->LifeTime && quest->LifeTime->Progress() >= 1) {
            // Removal waits until the loop is over, so listeners still find the record at the
            // index they are given. They must not remove quests themselves, or the collected
            // indexes would point at the wrong records.
            _questIndexesForRemove.push_back(i);
            CompletionTimeOut.Raise(quests[i], int32_t(i));
        }
    }
    // Erasing from the back keeps the remaining indexes valid: with 1 and 3 expired, 3 goes first
    // and 1 still names the same quest.
    for (auto it = _questIndexesForRemove.rbegin(); it != _questIndexesForRemove.rend(); ++it)
        quests.erase(quests.begin() + std::ptrdiff_t(*it));
    changed |= !_questIndexesForRemove.empty();
    // The store already holds what an unchanged tick would write (once written after loading).
    if (IsAutoSave && (changed || !_tickSaved)) {
        SaveQuestsData();
        _tickSaved = true;
    }
    AnyQuestDataChanged.Raise();
}

void QuestManager::RemoveQuest(const QuestData& record) {
    auto& quests = QuestsData();
    for (size_t i = 0; i < quests.size(); ++i) {
        // Matches by address, so the argument must be an element of the held list; for a copy
        // nothing happens.
        if (&quests[i] != &record) continue;
        // Raised before the erase, while the record and its index are still valid.
        QuestRemoved.Raise(quests[i], int32_t(i));
        quests.erase(quests.begin() + std::ptrdiff_t(i));
        AnyQuestDataChanged.Raise();
        if (IsAutoSave) SaveQuestsData();
        return;
    }
}

// Records stored beyond the new count are left alone; loading stops at the count and does not read
// them.
void QuestManager::SaveQuestsData() {
    auto& quests = QuestsData();
    SaveSystem::Save<int32_t>(QUESTS_COUNT_KEY, int32_t(quests.size()));
    for (size_t i = 0; i < quests.size(); ++i) SaveSystem::Save(RecordKey(i), quests[i]);
}

bool QuestManager::EarnReward(const QuestData& record) {
    if (record.Progress() < 1) return false;
    Quest* quest = record.Scriptable();
    // The reward comes before the removal, after which the reference no longer names this record.
    if (quest && quest->Reward) quest->Reward->TakeReward();
    RemoveQuest(record);
    return true;
}

bool QuestManager::RequestToResetQuests(RealTimeTimer& timer,
                                        const QuestsConfig::QuestsTypeInfo& info) {
    if (!timer.IsTimeOut()) return false;
    // Restarted before any quest changes, so the next reset is measured from this one.
    timer.ResetTimerToNow();
    // Removing shifts the list: look for the section's quests again after each removal.
    for (auto held = QuestsOf(info); !held.empty(); held = QuestsOf(info)) RemoveQuest(*held[0]);
    size_t count = info.AddedQuestCount;
    if (count >= info.Quests.size()) {
        engine::Log::Warning("массив квестов меньше чем количество добавляемых квестов");
        // Keeps the indexes below inside the pool: asking for 5 quests out of 3 gives 3.
        count = info.Quests.size();
    }
    // A copy is shuffled so that the order in the config stays as authored.
    std::vector<engine::Ref<Quest>> pool = info.Quests;
    // Fisher-Yates shuffle from the end. The random index has to stay below n, so this relies on
    // Range leaving out its upper bound.
    for (size_t n = pool.size(); n >= 2; --n)
        std::swap(pool[n - 1], pool[size_t(engine::Random::Range(0, int(n)))]);
    for (size_t i = 0; i < count; ++i) {
        // An entry without an asset still uses up its place, so fewer quests than count may be
        // given.
        if (Quest* quest = pool[i].Get())
            GiveQuest(quest);
        else
            engine::Log::Error("quest pool: an entry names no quest asset");
    }
    return true;
}

// The pointers lead into the held list and are good only until it next changes.
std::vector<QuestData*> QuestManager::QuestsOf(const QuestsConfig::QuestsTypeInfo& info) {
    std::vector<QuestData*> held;
    for (auto& record : QuestsData())
        if (info.Contains(record.Scriptable())) held.push_back(&record);
    return held;
}

void QuestManager::ResetForTests() {
    _questsData.reset();
    _questIndexesForRemove.clear();
    _tickSaved = false;
    CompletionTimeOut.Clear();
    QuestReceived.Clear();
    QuestRemoved.Clear();
    AnyQuestDataChanged.Clear();
    IsAutoSave = true;
}
MA_STATIC_RESET(QuestManager::ResetForTests)

// ---------------------------------------------------------------- updater

void QuestsUpdater::CreateAtStartup() {
    // Without a config, or with quests switched off in it, no updater is created and nothing here
    // drives Tick.
    MetaGameConfig* config = MetaGameConfig::InstanceOrNull();
    if (!config || !config->EnableQuests()) return;
    engine::World& world = engine::World::Current();
    engine::GameObject* object = world.CreateObject("Quests Updater");
    object->AddComponent<QuestsUpdater>();
    // Keeps the updater alive across scene changes, so its task goes on.
    world.DontDestroyOnLoad(object);
}

void QuestsUpdater::OnEnable() { StartTask(Run()); }

// Each tick gets the running time since the previous one (the first, since the updater
// started, so that time before it is not counted).
engine::Task QuestsUpdater::Run() {
    double last = engine::Time::RealtimeSinceStartup();
    while (true) {
        // Looked up each round, so a changed interval applies from the next wait.
        QuestsConfig* config = QuestsConfig::InstanceOrNull();
        co_await engine::WaitForSecondsRealtime{config ? config->UpdateQuestsTime : 0.9f};
        // The time is measured rather than assumed, since a wait can overrun: a 0.9 second wait
        // that ends after 0.95 counts as 0.95.
        double now = engine::Time::RealtimeSinceStartup();
        QuestManager::Tick(float(now - last));
        last = now;
    }
}

} // namespace game
