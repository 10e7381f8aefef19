#include "game/meta/meta_commands.h"

#include "game/meta/daily_reward.h"
#include "game/meta/price.h"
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

const bool registered = [] {
    engine::Application::AddStartupHook(engine::Application::StartupPhase::BeforeFirstScene,
                                        &RegisterMetaCommands);
    return true;
}();

// "1d 02:03:04" or "02:03:04"; negative spans as "0".
std::string FormatSpan(TimeSpan span) {
    using namespace std::chrono;
    if (span.count() <= 0) return "0";
    auto total = duration_cast<seconds>(span).count();
    int64_t days = total / 86400, rest = total % 86400;
    std::string clock = fmt::format("{:02}:{:02}:{:02}", rest / 3600, rest / 60 % 60, rest % 60);
    return days ? fmt::format("{}d {}", days, clock) : clock;
}

void AdvanceTime(double seconds) {
    if (!std::isfinite(seconds)) throw engine::CommandError("SECONDS must be a finite number");
    int64_t ticks = std::llround(seconds * double(engine::Time::TICKS_PER_SECOND));
    engine::Time::SetWallClockTicks(engine::Time::WallClockTicks() + ticks);
    engine::Log::Info("wall clock moved by {} s", seconds);
}

std::string DailyStatus() {
    if (!StickyFactorConfig::InstanceOrNull()) throw engine::CommandError("no StickyFactorConfig");
    // The same check the start popup makes before it offers the reward.
    bool available = DailyReward::CanShow();
    int32_t count = DailyReward::EarnedCount(), days = DailyReward::DayCount();
    if (available)
        return fmt::format("daily: day {} of {} available", DailyReward::NextDay(), days);
    return fmt::format("daily: day {} of {} collected, next in {}", count, days,
                       FormatSpan(DailyReward::RemainingTime()));
}

std::string DailyCollect() {
    if (!StickyFactorConfig::InstanceOrNull()) throw engine::CommandError("no StickyFactorConfig");
    if (!DailyReward::CanShow())
        return fmt::format("daily: refused, today's reward is collected; next in {}",
                           FormatSpan(DailyReward::RemainingTime()));
    DailyReward::EarnReward();
    return fmt::format("daily: collected day {}", DailyReward::EarnedCount());
}

void ListShop() {
    std::vector<std::string> names;
    std::error_code error;
    for (auto& entry :
         std::filesystem::directory_iterator(engine::Content::FullPath("Resources/Shop"), error))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    if (error) throw engine::CommandError("cannot list Resources/Shop: " + error.message());
    std::sort(names.begin(), names.end());
    for (auto& name : names) {
        ShopItem* item = engine::Resources::Load<ShopItem>("Shop/" + name);
        if (!item) continue; // the load reported why
        int32_t position =
            item->IsUpgradable ? item->CurrentUpgradeIndex() : item->MultiplyProductIndex();
        IPrice* next = item->NextPrice();
        engine::Log::Info("{}: {}, position {}, next {}, {}{}", name, item->ModeName(), position,
                          next ? DescribePrice(next) : std::string("none left"),
                          item->IsUnlocked() ? "unlocked" : "locked",
                          item->CanBuy() ? ", can buy" : "");
    }
}

SkinsConfig& Skins() {
    SkinsConfig* config = SkinsConfig::InstanceOrNull();
    if (!config) throw engine::CommandError("no SkinsConfig");
    return *config;
}

void ListSkins() {
    SkinsConfig& config = Skins();
    for (int32_t i = 0; i < config.SkinCount(); ++i) {
        SkinData* skin = nullptr;
        try {
            skin = config.GetSkin(i);
        } catch (const SkinLookupError& e) {
            engine::Log::Info("{}: {}", i, e.what());
            continue;
        }
        bool open = SkinsManager::IsSkinOpen(i);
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
    bool wasOpen = SkinsManager::IsSkinOpen(index);
    if (!SkinsShop::TryBuy(index)) return fmt::format("skin {}: refused, not enough to pay", index);
    return fmt::format("skin {}: {}", index, wasOpen ? "selected" : "bought and selected");
}

} // namespace

void RegisterMetaCommands() {
    engine::Console::Register("shop.list", "every shop item: mode, position, next price, lock",
                              &ListShop);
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
