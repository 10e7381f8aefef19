/*
 * Gathers the game state through one probe shared by the whole program, and puts into words how
 * two sets of values differ. Take clears the digest and lets the probe call Add and AddExact; both
 * feed the running hash, so the order of the calls counts as much as the values. Only Add also
 * stores what it is given.
 */
#include "engine/replay/state_digest.h"

#include <map>

namespace engine {
namespace {
StateDigest::Probe& CurrentProbe() {
    // Built on first use, so SetProbe also works when called from another file's static
    // initialisation.
    static StateDigest::Probe probe;
    return probe;
}
} // namespace

void StateDigest::Mix(std::string_view text) {
    // As plain char, bytes above 127 could be negative and change the hash from one platform to
    // another.
    for (unsigned char c : text) {
        _hash ^= c;
        _hash *= 1099511628211ull; // FNV-1a prime
    }
    _hash ^= 0xff; // a separator no text holds, so "ab"+"c" differs from "a"+"bc"
    _hash *= 1099511628211ull;
}

void StateDigest::Clear() {
    _count = 0;
    _hash = EMPTY_HASH;
}

void StateDigest::Add(std::string_view key, std::string_view value) {
    Mix(key);
    Mix(value);
    // The list grows only when no old slot is left. After five values and a Clear, three Adds
    // overwrite slots 0 to 2, and Fields shows just those three.
    if (_count == _fields.size()) _fields.emplace_back();
    Field& field = _fields[_count++];
    field.key.assign(key);
    field.value.assign(value);
}

void StateDigest::AddExact(std::string_view text) { Mix(text); }

void StateDigest::SetProbe(Probe probe) { CurrentProbe() = std::move(probe); }
bool StateDigest::HasProbe() { return static_cast<bool>(CurrentProbe()); }

void StateDigest::Take(StateDigest& digest) {
    digest.Clear();
    if (CurrentProbe()) CurrentProbe()(digest);
}

std::string DescribeDifferences(std::span<const StateDigest::Field> recorded,
                                std::span<const StateDigest::Field> actual, size_t limit) {
    // The views point into recorded, which outlives the map. Of duplicate keys, emplace keeps the
    // first.
    std::map<std::string_view, std::string_view> before;
    for (const auto& f : recorded) before.emplace(f.key, f.value);
    std::vector<std::string> differences;
    auto note = [&](std::string text) {
        if (differences.size() < limit) differences.push_back(std::move(text));
    };
    // Counts past the limit too: six differences with a limit of 4 end in "(and 2 more)".
    size_t count = 0;
    for (const auto& f : actual) {
        auto it = before.find(f.key);
        if (it == before.end()) {
            ++count;
            note(f.key + " " + f.value + ", not in the recording");
            continue;
        }
        if (it->second != f.value) {
            ++count;
            note(f.key + " " + f.value + ", recorded " + std::string(it->second));
        }
        // What is left in the map after this loop is what actual lacks. The next loop walks
        // recorded, not the map, to name those in recorded order.
        before.erase(it);
    }
    for (const auto& f : recorded)
        if (before.count(f.key)) {
            ++count;
            note(f.key + " missing, recorded " + f.value);
        }
    std::string out;
    for (const auto& d : differences) out += (out.empty() ? "" : "; ") + d;
    if (count > differences.size())
        out += " (and " + std::to_string(count - differences.size()) + " more)";
    return out;
}

} // namespace engine
