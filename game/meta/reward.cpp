/*
 * Carries out rewards that callers hold as IReward: adding to a currency, raising an event by name
 * or through an asset, opening a skin, or taking a list of further rewards. TakeReward returns
 * nothing, so a caller cannot tell when a currency or event asset was not set; that only reaches
 * the log. No reward remembers having been taken, so paying just once is up to the caller.
 */
#include "game/meta/reward.h"

#include "game/events/event_manager.h"
#include "game/meta/currency.h"
#include "game/meta/skins.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cstdint>

namespace game {

MA_REGISTER(CurrencyReward, IReward)
MA_REGISTER(ChestReward, IReward)
MA_REGISTER(CustomEventReward, IReward)
MA_REGISTER(IntEventReward, IReward)
MA_REGISTER(VoidEventReward, IReward)
MA_REGISTER(UnlockSkin, IReward)

void CurrencyReward::Reflect(engine::reflect::TypeBuilder<CurrencyReward>& t) {
    // The escape makes the Cyrillic first letter visible; a Latin C looks the same but would not
    // match the content's key.
    t.Field("\u0421urrency", &CurrencyReward::_currency).Field("Count", &CurrencyReward::Count);
}

void ChestReward::Reflect(engine::reflect::TypeBuilder<ChestReward>& t) {
    t.Field("Rewards", &ChestReward::Rewards);
}

void CustomEventReward::Reflect(engine::reflect::TypeBuilder<CustomEventReward>& t) {
    t.Field("_eventName", &CustomEventReward::_eventName);
}

void IntEventReward::Reflect(engine::reflect::TypeBuilder<IntEventReward>& t) {
    t.Field("_event", &IntEventReward::_event);
}
void VoidEventReward::Reflect(engine::reflect::TypeBuilder<VoidEventReward>& t) {
    t.Field("_event", &VoidEventReward::_event);
}

void UnlockSkin::Reflect(engine::reflect::TypeBuilder<UnlockSkin>& t) {
    t.Field("SkinData", &UnlockSkin::SkinData);
}

CurrencyReward::CurrencyReward(game::Currency* currency, int32_t count)
    : Count(count), _currency(currency) {}

void CurrencyReward::TakeReward() {
    auto* currency = _currency.Get();
    if (!currency) {
        engine::Log::Error("CurrencyReward: no currency set; {} not given", Count);
        return;
    }
    // Added in 64 bits, then limited, so a large balance stops at the maximum instead of wrapping:
    // 2,147,483,600 + 100 becomes 2,147,483,647.
    currency->SetCount(static_cast<int32_t>(
        std::clamp<int64_t>(int64_t(currency->Count()) + Count, INT32_MIN, INT32_MAX)));
}

void ChestReward::TakeReward() {
    // Empty entries are skipped. An entry may itself be a chest, which is then taken in full
    // before the next entry.
    for (auto& reward : Rewards)
        if (reward) reward->TakeReward();
}

void CustomEventReward::TakeReward() { EventManager::Invoke(_eventName); }

void IntEventReward::TakeReward() {
    if (IntEvent* event = _event.Get())
        event->Invoke();
    else
        engine::Log::Error("IntEventReward: no event asset set; nothing raised");
}

void VoidEventReward::TakeReward() {
    if (VoidEvent* event = _event.Get())
        event->Invoke();
    else
        engine::Log::Error("VoidEventReward: no event asset set; nothing raised");
}

// The slot of the skin, or -1 after reporting why there is none.
static int32_t SkinIndex(const SkinData* skin) {
    SkinsConfig* config = SkinsConfig::InstanceOrNull();
    if (!config) return -1;
    try {
        return config->GetSkinIndex(skin);
    } catch (const SkinLookupError& e) {
        engine::Log::Error("UnlockSkin: {}", e.what());
        return -1;
    }
}

void UnlockSkin::TakeReward() {
    int32_t index = SkinIndex(SkinData.Get());
    if (index >= 0) SkinsManager::OpenSkin(index);
}

bool UnlockSkin::IsLocked() const {
    int32_t index = SkinIndex(SkinData.Get());
    // The index is tested first so that -1 never reaches IsSkinOpen.
    return index < 0 || !SkinsManager::IsSkinOpen(index);
}

} // namespace game
