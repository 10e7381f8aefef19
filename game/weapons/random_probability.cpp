/*
 * Both record kinds share one walk: a call without a draw takes a uniform one and passes it on,
 * and the chosen record is then asked for its value.
 */
#include "game/weapons/random_probability.h"

#include "engine/core/random.h"

namespace game {
namespace {

template <class TRecord>
const TRecord* Choose(std::span<const TRecord> records, float draw) {
    float total = 0;
    for (const TRecord& record : records) {
        total += record.probability;
        if (draw <= total) return &record;
    }
    return nullptr;
}

} // namespace

int RandomSelection::GetValue() const { return engine::Random::Range(minValue, maxValue); }

int RandomProbability::GetRandomValue(std::span<const RandomHolder> holders) {
    return GetRandomValue(holders, engine::Random::Range(0.f, 1.f));
}

int RandomProbability::GetRandomValue(std::span<const RandomSelection> selections) {
    return GetRandomValue(selections, engine::Random::Range(0.f, 1.f));
}

int RandomProbability::GetRandomValue(std::span<const RandomHolder> holders, float draw) {
    const RandomHolder* chosen = Choose(holders, draw);
    return chosen ? chosen->GetValue() : NOTHING;
}

int RandomProbability::GetRandomValue(std::span<const RandomSelection> selections, float draw) {
    const RandomSelection* chosen = Choose(selections, draw);
    return chosen ? chosen->GetValue() : NOTHING;
}

} // namespace game
