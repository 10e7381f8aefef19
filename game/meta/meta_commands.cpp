/*
 * Gives the console access to the daily reward, shop, skins, quests and wall clock. The handlers
 * call the same game classes that keep this state, so their checks and saved changes are real
 * ones. Bad arguments and missing configuration throw CommandError, while a purchase or collection
 * the game refuses is an ordinary reply. The listing commands write to the log, and the commands
 * that buy or collect return their reply as text.
 */
#include "game/meta/meta_commands.h"

#include "game/meta/daily_reward.h"
#include "game/meta/price.h"
#include "game/meta/quest_manager.h"
#include "game/meta/shop_item.h"
#include "game/meta/skins.h"

#include "engine/assets/content.h"
#include "engine/assets/resources.h"
#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

namespace game {

namespace {

// The lambda runs during static initialisation for its side effect; the bool only gives it
// something to initialise. The commands themselves are registered later, when the start-up hook
// runs.
const bool registered = [] {
    engine::Application::AddStartupHook(engine::Application::StartupPhase::BeforeFirstScene,
                                        &RegisterMetaCommands);
    return true;
}();

// "1d 02:03:04" or "02:03:04"; negative spans as "0".
std::string FormatSpan(TimeSpan span) {
    using namespace std::chrono;
    if (span.count() <= 0) return "0";
    // Fractions of a second are cut off, so a span of half a second gives "00:00:00" and not "0".
    // As an example, 93784 s is 1 day and 7384 s, which gives "1d 02:03:04".
    auto total = duration_cast<seconds>(span).count();
    int64_t days = total / 86400, rest = total % 86400;
    std::string clock = fmt::format("{:02}:{:02}:{:02}", rest / 3600, rest / 60 % 60, rest % 60);
    return days ? fmt::format("{}d {}", days, clock) : clock;
}

// The clock stays within year 1 to year 9999, the times a saved record can hold.
void AdvanceTime(double seconds) {
    using engine::Time;
    // NaN has to be caught here: both range comparisons below are false for it, so it would get
    // through to llround.
    if (!std::isfinite(seconds)) throw engine::CommandError("SECONDS must be a finite number");
    // Computed in double, so that a huge SECONDS value ends in the range check instead of
    // overflowing a 64-bit integer.
    double target = double(Time::WallClockTicks()) + seconds * double(Time::TICKS_PER_SECOND);
    if (target < 0 || target > double(Time::MAX_WALL_TICKS))
        throw engine::CommandError(
            fmt::format("SECONDS {} moves the wall clock outside year 1 to year 9999", seconds));
    // A double cannot hold every large tick count exactly, so the limit may round up in the check
    // above. The clamp keeps the result within the integer limit.
    Time::SetWallClockTicks(std::min<int64_t>(std::llround(target), Time::MAX_WALL_TICKS));
    engine::Log::Info("wall clock moved by {} s", seconds);
}

std::string DailyStatus() {
    if (!StickyFactorConfig::InstanceOrNull()) throw engine::CommandError("no StickyFactorConfig");
    // The same check the start popup makes before it offers the reward.
    bool available = DailyReward::CanShow();
    // Read after CanShow, which may have just reset the count for a new cycle.
    int32_t count = DailyReward::EarnedCount(), days = DailyReward::DayCount();
    if (available)
        return fmt::format("daily: day {} of {} available", DailyReward::NextDay(), days);
    return fmt::format("daily: day {} of {} collected, next in {}", count, days,
                       FormatSpan(DailyReward::RemainingTime()));
}

std::string DailyCollect() {
    if (!StickyFactorConfig::InstanceOrNull()) throw engine::CommandError("no StickyFactorConfig");
    // CanShow has to come first, because EarnReward does not look at the timer: a period that has
    // just run out would otherwise still be refused.
    if (!DailyReward::CanShow())
        return fmt::format("daily: refused, today's reward is collected; next in {}",
                           FormatSpan(DailyReward::RemainingTime()));
    DailyReward::EarnReward();
    return fmt::format("daily: collected day {}", DailyReward::EarnedCount());
}

void ListShop() {
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code overload a folder that cannot be opened gives an empty range instead of
    // an exception; the code is checked after the loop.
    for (auto& entry :
         std::filesystem::directory_iterator(engine::Content::FullPath("Resources/Shop"), error))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    if (error) throw engine::CommandError("cannot list Resources/Shop: " + error.message());
    // Directory order is unspecified, so sorting keeps the output the same from run to run.
    std::sort(names.begin(), names.end());
    for (auto& name : names) {
        ShopItem* item = engine::Resources::Load<ShopItem>("Shop/" + name);
        if (!item) continue; // the load reported why
        // Upgradable items advance through their upgrade steps, the others through their list of
        // products, so the position comes from a different index.
        int32_t position =
            item->IsUpgradable ? item->CurrentUpgradeIndex() : item->MultiplyProductIndex();
        // Null means that nothing is left to buy. It is handled here because DescribePrice would
        // describe a null price as "free".
        IPrice* next = item->NextPrice();
        engine::Log::Info("{}: {}, position {}, next {}, {}{}", name, item->ModeName(), position,
                          next ? DescribePrice(next) : std::string("none left"),
                          item->IsUnlocked() ? "unlocked" : "locked",
                          item->CanBuy() ? ", can buy" : "");
    }
}

std::string BuyShopItem(std::string name) {
    // The name becomes part of a file path, so input such as "../X" or "X.json" is turned away
    // before any lookup.
    if (name.find('/') != std::string::npos || name.find('.') != std::string::npos)
        throw engine::CommandError("NAME is a shop item's name, as shop.list shows it");
    // Checked apart from loading, so that a mistyped name and an item file that fails to load give
    // different messages.
    if (!engine::Content::Exists("Resources/Shop/" + name + ".json"))
        throw engine::CommandError("no shop item " + name + "; shop.list shows them");
    ShopItem* item = engine::Resources::Load<ShopItem>("Shop/" + name);
    if (!item) throw engine::CommandError("shop item " + name + " could not be loaded");
    if (!item->CanBuy() || !ShopHandler::TryBuy(*item))
        return fmt::format("{}: refused (locked, nothing left, or not enough to pay)", name);
    // The position is read after the purchase, so the reply shows where the item stands now.
    return fmt::format("{}: bought, position {}", name,
                       item->IsUpgradable ? item->CurrentUpgradeIndex()
                                          : item->MultiplyProductIndex());
}

// Throws instead of returning null, so callers can use the reference without a check of their own.
SkinsConfig& Skins() {
    SkinsConfig* config = SkinsConfig::InstanceOrNull();
    if (!config) throw engine::CommandError("no SkinsConfig");
    return *config;
}

void ListSkins() {
    SkinsConfig& config = Skins();
    for (int32_t i = 0; i < config.SkinCount(); ++i) {
        SkinData* skin = nullptr;
        // A lookup error is caught per entry: the broken skin is listed with its message and the
        // rest still follow.
        try {
            skin = config.GetSkin(i);
        } catch (const SkinLookupError& e) {
            engine::Log::Info("{}: {}", i, e.what());
            continue;
        }
        bool open = SkinsManager::IsSkinOpen(i);
        // A null skin is listed as "(none)". If it is closed, its price reads "free", as does that
        // of a skin without a default price.
        engine::Log::Info("{}: {}, {}{}", i, skin ? skin->Name() : std::string("(none)"),
                          open ? "opened"
                               : "closed, " +
                                     DescribePrice(skin ? skin->ShopDefaultPrice.get() : nullptr),
                          SkinsManager::SelectedSkinIndex() == i ? ", selected" : "");
    }
}

std::string BuySkin(int index) {
    if (index < 0 || index >= Skins().SkinCount())
        throw engine::CommandError(fmt::format("no skin {}; skins.list shows them", index));
    // Taken before TryBuy, since afterwards a skin just bought could not be told from one that was
    // already open.
    bool wasOpen = SkinsManager::IsSkinOpen(index);
    if (!SkinsShop::TryBuy(index)) return fmt::format("skin {}: refused, not enough to pay", index);
    return fmt::format("skin {}: {}", index, wasOpen ? "selected" : "bought and selected");
}

QuestsConfig& Quests() {
    QuestsConfig* config = QuestsConfig::InstanceOrNull();
    if (!config) throw engine::CommandError("no QuestsConfig");
    return *config;
}

// Holds a reference into QuestsConfig, so a Section must not outlive the config instance.
struct Section {
    const char* name;
    const char* timerKey;
    const QuestsConfig::QuestsTypeInfo& info;
};

// The timer keys are the QuestsPopupKeys constants, so a timer built from a section works on the
// saved period under that key.
std::vector<Section> Sections() {
    QuestsConfig& config = Quests();
    return {{"daily", QuestsPopupKeys::PREFS_KEY_DAILY, config.DailyQuests},
            {"weekly", QuestsPopupKeys::PREFS_KEY_WEEKLY, config.WeeklyQuests}};
}

void ListQuests() {
    auto& held = QuestManager::QuestsData();
    for (const Section& section : Sections()) {
        RealTimeTimer timer(section.timerKey, section.info.RefusedTimeSeconds);
        // Must run before QuestsOf, so that the loop below lists the quests of the current period
        // and not those of one that has run out.
        QuestManager::RequestToResetQuests(timer, section.info);
        engine::Log::Info("{}: new quests in {}", section.name, FormatSpan(timer.RemainingTime()));
        for (QuestData* record : QuestManager::QuestsOf(section.info)) {
            Quest* quest = record->Scriptable();
            int64_t ticks = 0;
            std::string left = record->TryGetRemainingTime(ticks)
                                   ? ", " + FormatSpan(TimeSpan(ticks)) + " left"
                                   : std::string();
            // The number printed is the position in the whole held list, not in the section,
            // because quests.collect takes that index. Progress is rounded down, so 2.9 of 3 shows
            // as 2/3 and does not look finished too early.
            engine::Log::Info("  {} {} \"{}\": {}/{}{}, {}", record - held.data(),
                              record->ScriptableName, quest ? quest->HeaderName : std::string(),
                              int64_t(std::floor(record->Value())),
                              int64_t(std::floor(record->TargetScore())), left,
                              record->IsCompleted() ? "completed, collect it" : "in progress");
        }
    }
}

std::string CollectQuest(int index) {
    auto& held = QuestManager::QuestsData();
    if (index < 0 || index >= int(held.size()))
        throw engine::CommandError(fmt::format("no held quest {}; quests.list shows them", index));
    // Copied before collecting, so the reply does not depend on what EarnReward does to the record
    // or the list.
    std::string name = held[size_t(index)].ScriptableName;
    if (!QuestManager::EarnReward(held[size_t(index)]))
        return fmt::format("quest {}: refused, not completed", name);
    return fmt::format("quest {}: reward collected", name);
}

} // namespace

void RegisterMetaCommands() {
    engine::Console::Register("quests.list", "the held quests by section, with progress",
                              &ListQuests);
    engine::Console::Register("quests.collect", "collect the reward of the completed quest INDEX",
                              &CollectQuest);
    engine::Console::Register("shop.list", "every shop item: mode, position, next price, lock",
                              &ListShop);
    engine::Console::Register("shop.buy", "buy the next purchase of the shop item NAME",
                              &BuyShopItem);
    engine::Console::Register("skins.list", "every skin: opened, selected, price", &ListSkins);
    engine::Console::Register("skins.buy", "buy (or select, when opened) the skin at INDEX",
                              &BuySkin);
    engine::Console::Register(
        "time.advance", "move the wall clock of real-time timers by SECONDS (may be negative)",
        &AdvanceTime);
    engine::Console::Register("daily.status", "the daily reward: available, or the time left",
                              &DailyStatus);
    engine::Console::Register("daily.collect", "collect today's daily reward", &DailyCollect);
}

} // namespace game
