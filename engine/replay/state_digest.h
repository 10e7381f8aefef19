// StateDigest: the game state at one moment as named values ("unit Enemy3 health" -> "12"), so
// that a replay can say what differs from its recording. The game installs the probe that fills
// it (the engine does not know units or boards).
//
// Shown values are stored in recordings and named in reports. Exact values (positions to the
// millimetre) only go into the hash: they change every frame and would make recordings large.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class StateDigest {
public:
    struct Field {
        std::string key;
        std::string value;
    };

    void Add(std::string key, std::string value);
    void AddExact(std::string_view text);

    const std::vector<Field>& Fields() const { return _fields; }
    // Of the shown and the exact values, in the order they were added.
    uint64_t Hash() const { return _hash; }

    using Probe = std::function<void(StateDigest&)>;
    static void SetProbe(Probe probe);
    static bool HasProbe();
    static StateDigest Take(); // empty without a probe

private:
    void Mix(std::string_view text);

    std::vector<Field> _fields;
    uint64_t _hash = 14695981039346656037ull; // FNV-1a offset basis
};

// "unit Enemy3 health 12, recorded 15; board tile 4 Sword 2, recorded empty", or empty when the
// shown values agree. `limit` bounds the differences named.
std::string DescribeDifferences(const std::vector<StateDigest::Field>& recorded,
                                const std::vector<StateDigest::Field>& actual, size_t limit = 4);

} // namespace engine
