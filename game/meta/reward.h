// Rewards: what happens when something is received. Authored as polymorphic records
// ({"$type": "CurrencyReward", ...}); callers use only IReward.
#pragma once
#include "game/events/game_event.h"

#include "engine/assets/asset.h"
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

class Currency;
class SkinData;

class IReward {
public:
    virtual ~IReward() = default;
    virtual void TakeReward() = 0;
};

// An amount of one currency. The win popup gets one for the currency earned in the level.
class CurrencyReward final : public IReward {
    MA_TYPE(CurrencyReward)
    CurrencyReward() = default;
    CurrencyReward(game::Currency* currency, int32_t count);

    void TakeReward() override;
    game::Currency* GetCurrency() const { return _currency.Get(); }

    int32_t Count = 0;

private:
    engine::Ref<game::Currency> _currency; // "Сurrency" in content, with a Cyrillic С
};

// Several rewards, taken in order.
class ChestReward final : public IReward {
    MA_TYPE(ChestReward)
    void TakeReward() override;

    std::vector<std::shared_ptr<IReward>> Rewards;
};

// Raises a plain event by name.
class CustomEventReward final : public IReward {
    MA_TYPE(CustomEventReward)
    void TakeReward() override;

private:
    std::string _eventName;
};

// Raises an event asset with its authored value.
class IntEventReward final : public IReward {
    MA_TYPE(IntEventReward)
    void TakeReward() override;

    engine::Ref<game::IntEvent> _event;
};

// Raises an event asset that carries no value.
class VoidEventReward final : public IReward {
    MA_TYPE(VoidEventReward)
    void TakeReward() override;

    engine::Ref<game::VoidEvent> _event;
};

// Opens a skin of the skins configuration (a skin it does not list is reported, "Skin not
// found: <name>", and nothing is given).
class UnlockSkin final : public IReward {
    MA_TYPE(UnlockSkin)
    void TakeReward() override;
    // Whether the skin is still closed; true for a skin that is not configured.
    bool IsLocked() const;

    engine::Ref<game::SkinData> SkinData;
};

} // namespace game
