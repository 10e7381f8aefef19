#include "game/saving/saving_type.h"

#include "engine/core/log.h"
#include "engine/core/static_reset.h"
#include "engine/core/text.h"
#include "engine/prefs/prefs.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace game {

std::optional<int32_t> PreferencesSavingType::_counts;

namespace {

// The prefix of the entry that holds a saved key's slot.
constexpr std::string_view KEY_INDEX_PREFIX = "ss i.";

// The whole text as a number of type T, as the number parsers of the platform accept it
// (surrounding white space and a leading '+' allowed).
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    text = engine::Trim(text);
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

std::string PreferencesSavingType::INDEX_HOLDER_KEY(int32_t slot) {
    return fmt::format("ss.{0}", slot);
}

std::string PreferencesSavingType::KEY_HOLDER_INDEX(const std::string& key) {
    return std::string(KEY_INDEX_PREFIX) + key;
}

// The slots "ss.0" .. "ss.N" that exist, counted from the store itself: one past the highest.
// Only slots below the number of entries count: each slot has an entry of its own, so a slot
// numbered beyond them is damage too, and counting up to it would make every walk of the keys
// visit millions of empty slots.
int32_t SlotsInStore() {
    int32_t count = 0;
    const std::vector<std::string> keys = engine::Prefs::Keys();
    const auto entries = int64_t(keys.size());
    for (const std::string& key : keys) {
        int32_t slot = 0;
        std::string_view digits = std::string_view(key).substr(std::min<size_t>(key.size(), 3));
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), slot);
        if (key.starts_with("ss.") && ec == std::errc() && end == digits.data() + digits.size() &&
            slot >= 0 && slot < entries)
            count = std::max(count, slot + 1);
    }
    return count;
}

// The stored count is range-checked like content: every counted slot is an entry of its own,
// so a count below 0 or above the number of entries is damage (a hand-edited or half-written
// store), and the count is taken from the slots themselves instead of overflowing on the next
// key.
int32_t PreferencesSavingType::Counts() {
    if (_counts) return *_counts;
    int32_t stored = engine::Prefs::GetInt(NUMBERS_COUNTER_KEY, 0);
    size_t entries = engine::Prefs::Keys().size();
    if (stored >= 0 && size_t(stored) <= entries) return *(_counts = stored);
    int32_t counted = SlotsInStore();
    engine::Log::Error("saved key count '{}' is {}, outside 0 to {} (the entries in the store); "
                       "using {}, counted from the saved key slots",
                       NUMBERS_COUNTER_KEY, stored, entries, counted);
    SetCounts(counted);
    return counted;
}

void PreferencesSavingType::SetCounts(int32_t counts) {
    _counts = counts;
    engine::Prefs::SetInt(NUMBERS_COUNTER_KEY, counts);
}

// A key is registered once: its index entry existing, whatever its value, is enough. So a key
// deleted and saved again keeps the index -1 and stays out of GetAllKeys, as stores written
// so far expect.
void PreferencesSavingType::Register(const std::string& key) {
    // Most saves are of keys registered long ago: the look-up key is built in a reused buffer so
    // that saving one again costs no allocation.
    thread_local std::string indexKey;
    indexKey.assign(KEY_INDEX_PREFIX).append(key);
    if (engine::Prefs::HasKey(indexKey)) return;
    SetCounts(Counts() + 1);
    int32_t slot = Counts() - 1;
    engine::Prefs::SetInt(KEY_HOLDER_INDEX(key), slot);
    engine::Prefs::SetString(INDEX_HOLDER_KEY(slot), key);
}

void PreferencesSavingType::SaveInt(const std::string& key, int32_t value) {
    engine::Prefs::SetInt(key, value);
    Register(key);
}

void PreferencesSavingType::SaveFloat(const std::string& key, float value) {
    engine::Prefs::SetFloat(key, value);
    Register(key);
}

void PreferencesSavingType::SaveString(const std::string& key, const std::string& value) {
    engine::Prefs::SetString(key, value);
    Register(key);
}

int32_t PreferencesSavingType::LoadInt(const std::string& key, int32_t defaultValue) {
    return engine::Prefs::GetInt(key, defaultValue);
}

float PreferencesSavingType::LoadFloat(const std::string& key, float defaultValue) {
    return engine::Prefs::GetFloat(key, defaultValue);
}

std::string PreferencesSavingType::LoadString(const std::string& key,
                                              const std::string& defaultValue) {
    return engine::Prefs::GetString(key, defaultValue);
}

bool PreferencesSavingType::HasKey(const std::string& key) { return engine::Prefs::HasKey(key); }

void PreferencesSavingType::DeleteKey(const std::string& key) {
    engine::Prefs::DeleteKey(key);
    engine::Prefs::SetInt(KEY_HOLDER_INDEX(key), -1);
}

void PreferencesSavingType::DeleteAll() {
    engine::Prefs::DeleteAll();
    _counts.reset();
}

std::string PreferencesSavingType::LoadRaw(const std::string& key) {
    const engine::PrefValue* value = engine::Prefs::Find(key);
    if (!value) return {};
    if (auto* i = std::get_if<int32_t>(value)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(value)) return fmt::format("{}", *f);
    return std::get<std::string>(*value);
}

void PreferencesSavingType::SaveRaw(const std::string& key, const std::string& value) {
    if (auto i = ParseNumber<int32_t>(value))
        engine::Prefs::SetInt(key, *i);
    else if (auto f = ParseNumber<float>(value))
        engine::Prefs::SetFloat(key, *f);
    else
        engine::Prefs::SetString(key, value);
}

// Re-reads the count at every step, so keys saved while the sequence is walked are seen.
KeySequence PreferencesSavingType::GetAllKeys() {
    return KeySequence([] {
        return KeySequence::Next([slot = int32_t(0)]() mutable -> std::optional<std::string> {
            while (slot < Counts()) {
                // A slot that is missing or holds no key (a damaged store) names nothing.
                const engine::PrefValue* held = engine::Prefs::Find(INDEX_HOLDER_KEY(slot++));
                const std::string* key = held ? std::get_if<std::string>(held) : nullptr;
                if (key && engine::Prefs::GetInt(KEY_HOLDER_INDEX(*key), 0) >= 0) return *key;
            }
            return std::nullopt;
        });
    });
}

void PreferencesSavingType::ResetForTests() { _counts.reset(); }
MA_STATIC_RESET(PreferencesSavingType::ResetForTests)

} // namespace game
