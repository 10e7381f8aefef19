// CurrencyTracker: reports the balance of each listed currency as a tracked variable, so that
// quests can measure coins earned (the variable's added total) and spent (its reduced total).
#pragma once
#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class Currency;

class CurrencyTracker final : public engine::Behaviour {
    MA_TYPE(CurrencyTracker)
    struct Data {
        MA_TYPE(Data)
        engine::Ref<game::Currency> Currency;
        bool isUseCustomName = false;
        std::string name;
    };

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // KeyPrefix + the custom name, or the currency's asset name.
    std::string KeyOf(const Data& data) const;

    std::string KeyPrefix;
    std::vector<Data> Currencies;

private:
    void Report(const Data& data) const;
    // One handler per listed currency, with the currency it was added to.
    struct Subscription {
        engine::Ref<game::Currency> currency;
        engine::Delegate<void(int32_t)> handler;
    };
    std::vector<Subscription> _events;
};

} // namespace game
