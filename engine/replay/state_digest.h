// StateDigest: the game state at one moment as named values ("unit Enemy3 health" -> "12"), so
// that a replay can say what differs from its recording. The game installs the probe that fills
// it (the engine does not know units or boards).
//
// Shown values are stored in recordings and named in reports. Exact values (positions to the
// millimetre) only go into the hash: they change every frame and would make recordings large.
//
// A digest is refilled in place (Clear, then the probe): its strings keep their room, so that a
// recording that takes one every second allocates nothing once the digest has grown.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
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

    static constexpr uint64_t EMPTY_HASH = 14695981039346656037ull; // FNV-1a offset basis

    void Clear();
    void Add(std::string_view key, std::string_view value);
    void AddExact(std::string_view text);

    std::span<const Field> Fields() const { return {_fields.data(), _count}; }
    // Of the shown and the exact values, in the order they were added.
    uint64_t Hash() const { return _hash; }

    using Probe = std::function<void(StateDigest&)>;
    static void SetProbe(Probe probe);
    static bool HasProbe();
    // Refills `digest` with the state as it is now (empty without a probe).
    static void Take(StateDigest& digest);

private:
    void Mix(std::string_view text);

    std::vector<Field> _fields; // the first _count are this digest's; the others keep their room
    size_t _count = 0;
    uint64_t _hash = EMPTY_HASH;
};

// "unit Enemy3 health 12, recorded 15; board tile 4 Sword 2, recorded empty", or empty when the
// shown values agree. `limit` bounds the differences named.
std::string DescribeDifferences(std::span<const StateDigest::Field> recorded,
                                std::span<const StateDigest::Field> actual, size_t limit = 4);

} // namespace engine
