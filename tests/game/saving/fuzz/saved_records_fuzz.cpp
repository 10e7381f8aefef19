// Starts the game's meta-game on a damaged store, with the real content: the level index,
// currency balances, tracked variables, held quests, shop unlocks and upgrade positions, skins
// and the daily reward are read from arbitrary entries (records as arbitrary JSON text), played
// with, and read again after a restart. A bad entry may only give errors and fallbacks; what the
// game read or wrote must read back the same after the restart, or progress would be lost.
//
// Input: a store as text (store_text.h); the seeds are stores the game writes.
#include "game/flow/levels_manager.h"
#include "game/meta/currency.h"
#include "game/meta/daily_reward.h"
#include "game/meta/quest_manager.h"
#include "game/meta/reward.h"
#include "game/meta/shop_item.h"
#include "game/meta/skins.h"
#include "game/meta/variable_tracker.h"
#include "game/saving/save_system.h"
#include "tests/game/saving/fuzz/store_text.h"

#include "engine/assets/assets.h"
#include "engine/assets/content.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/static_reset.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace game;

constexpr const char* TRACKED[] = {"Enemy Kills", "Currency Coins", "Levels Won", "Merges Made"};
constexpr const char* SHOP[] = {"Shop/CoinsPerWin", "Shop/DailyReward", "Shop/HeroHealth"};

void Require(bool ok) {
    if (!ok) std::abort(); // a broken property: libFuzzer keeps the input
}

Currency& Coins() {
    Currency* coins = engine::Resources::Load<Currency>("Currencies/Coins");
    Require(coins != nullptr);
    return *coins;
}

// Everything saved, as the game reads it; reading writes no more than a record's start values.
std::string Summary(LevelsManager& levels) {
    std::string out = fmt::format("level {}; coins {};", levels.LevelIndex(), Coins().Count());
    for (const char* key : TRACKED) {
        VariableData v = VariableTracker::GetDataAnyWay(key);
        out += fmt::format(" {} {} {} {} {};", key, v.CurrentValue(), v.MaxValue(), v.AddValue(),
                           v.ReducedValue());
    }
    for (const QuestData& quest : QuestManager::QuestsData()) {
        int64_t left = 0;
        quest.TryGetRemainingTime(left);
        out += fmt::format(" quest {} {} {} {} {};", quest.ScriptableName, quest.StartTime,
                           quest.Time, quest.Progress(), left);
    }
    for (const char* path : SHOP) {
        ShopItem* item = engine::Resources::Load<ShopItem>(path);
        Require(item != nullptr);
        out += fmt::format(" {} {} {} {} {};", path, item->IsUnlocked(), item->IsEarnedReward(),
                           item->CurrentUpgradeIndex(), item->MultiplyProductIndex());
    }
    const SkinsManager::SaveData& skins = SkinsManager::Data();
    out += fmt::format(" skins {} {} {};", fmt::join(skins.OpenedIndexes, ","),
                       skins.NextItemProgress, skins.SelectedIndex);
    out += fmt::format(" daily {} {};", DailyReward::CanEarn(), DailyReward::EarnedCount());
    for (const char* timer : {DailyReward::PREFS_TIMER_KEY, QuestsPopupKeys::PREFS_KEY_DAILY,
                              QuestsPopupKeys::PREFS_KEY_WEEKLY})
        out +=
            fmt::format(" {} {};", timer,
                        SaveSystem::Load<RealTimeTimer::SaveData>(timer, {}).DataForSerializable);
    return out;
}

// A little play: a level won, coins and kills, the periods checked, quests ticked and
// collected, purchases.
void Play(LevelsManager& levels) {
    levels.UnlockNextLevel();
    CurrencyReward(&Coins(), 25).TakeReward(); // as a win pays
    VariableTracker::AddValue("Enemy Kills", 1);
    DailyReward::CanShow();
    DailyReward::EarnReward();
    QuestsConfig* quests = QuestsConfig::InstanceOrNull();
    Require(quests != nullptr);
    for (const auto* section : {&quests->DailyQuests, &quests->WeeklyQuests}) {
        RealTimeTimer timer(section == &quests->DailyQuests ? QuestsPopupKeys::PREFS_KEY_DAILY
                                                            : QuestsPopupKeys::PREFS_KEY_WEEKLY,
                            section->RefusedTimeSeconds);
        QuestManager::RequestToResetQuests(timer, *section);
    }
    QuestManager::Tick(1.f);
    if (!QuestManager::QuestsData().empty())
        QuestManager::EarnReward(QuestManager::QuestsData().front());
    for (const char* path : SHOP)
        if (ShopItem* item = engine::Resources::Load<ShopItem>(path)) ShopHandler::TryBuy(*item);
    SkinsShop::TryBuy(1);
    VariableTracker::SaveAllDirty();
}

// A new run on the same store: every cache of the game is gone.
void Restart(engine::World& world) {
    engine::ResetStaticState();
    world.GetService<engine::AssetCache>().Clear();
}

LevelsManager& NewLevelsManager(engine::World& world) {
    auto* levels = world.CreateObject("Levels")->AddComponent<LevelsManager>();
    levels->Init();
    return *levels;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::Log::SetLevel(engine::LogLevel::Error);
        engine::Content::SetRoot(MA_SOURCE_DIR "/content");
        return true;
    }();
    (void)ready;
    auto store = std::make_unique<engine::PrefsStore>();
    game::fuzz::FillStore(std::string_view(reinterpret_cast<const char*>(data), size), *store);
    engine::ScopedPrefs prefs(std::move(store));
    engine::ResetStaticState();
    {
        engine::World world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
        std::string first = Summary(NewLevelsManager(world));
        Restart(world);
        Require(Summary(NewLevelsManager(world)) == first); // reading alone changes nothing

        LevelsManager& levels = NewLevelsManager(world);
        Play(levels);
        std::string played = Summary(levels);
        Restart(world);
        Require(Summary(NewLevelsManager(world)) == played); // what was played is kept
    }
    engine::ResetStaticState();
    return 0;
}
