// Weighted random choices: walk the records in order, adding up their probabilities, and take
// the first record whose running total reaches one uniform draw in [0, 1]. The probabilities
// are not normalised; when they sum to less than the draw nothing matches and the result is -1.
#pragma once
#include <span>

namespace game {

struct RandomHolder {
    int _value = 0;
    float probability = 0;
    int GetValue() const { return _value; }
};

// A match gives a uniform random integer in [minValue, maxValue).
struct RandomSelection {
    int minValue = 0;
    int maxValue = 0;
    float probability = 0;
    int GetValue() const;
};

class RandomProbability {
public:
    static constexpr int NOTHING = -1;

    static int GetRandomValue(std::span<const RandomHolder> holders);
    static int GetRandomValue(std::span<const RandomSelection> selections);

    // The same choices for a given draw (in [0, 1]).
    static int GetRandomValue(std::span<const RandomHolder> holders, float draw);
    static int GetRandomValue(std::span<const RandomSelection> selections, float draw);
};

} // namespace game
