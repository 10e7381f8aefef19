// Reads a preferences store of arbitrary entries through the save backend, as a damaged or
// hand-edited store would be read at start: its key bookkeeping ("ss.keysCount", "ss.<slot>",
// "ss i.<key>") and its values may only give errors and fallbacks, never a crash, an overflow or
// a walk that does not end; and a key saved afterwards must read back.
//
// Input: one entry per line, "<kind><key>=<value>" with kind i (integer), f (float) or s (string),
// e.g. "iss.keysCount=2147483647".
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/saving/saving_type.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool ok) {
    if (!ok) std::abort(); // a broken property: libFuzzer keeps the input
}

void AddEntry(std::string_view line, engine::PrefsStore& store) {
    size_t equals = line.find('=');
    if (line.size() < 2 || equals == std::string_view::npos) return;
    std::string key(line.substr(1, equals - 1));
    std::string_view value = line.substr(equals + 1);
    if (line[0] == 'i') {
        int32_t i = 0;
        std::from_chars(value.data(), value.data() + value.size(), i);
        store.SetInt(key, i);
    } else if (line[0] == 'f') {
        float f = 0;
        std::from_chars(value.data(), value.data() + value.size(), f);
        store.SetFloat(key, f);
    } else {
        store.SetString(key, std::string(value));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetLevel(engine::LogLevel::Error), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto store = std::make_unique<engine::PrefsStore>();
    for (size_t start = 0; start <= text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        AddEntry(text.substr(start, end - start), *store);
        start = end + 1;
    }
    engine::ScopedPrefs prefs(std::move(store));
    game::PreferencesSavingType::ResetForTests();
    game::PreferencesSavingType saving;

    size_t walked = 0;
    for (const std::string& key : saving.GetAllKeys()) {
        saving.LoadRaw(key);
        Require(++walked <= engine::Prefs::Keys().size()); // each listed key has its own slot
    }
    saving.Save<int32_t>("fuzz.levelIndex", 7);
    saving.Save<std::string>("fuzz.name", "x");
    Require(saving.Load<int32_t>("fuzz.levelIndex", 0) == 7);
    Require(engine::Prefs::GetInt("ss.keysCount", -1) >= 0);
    game::PreferencesSavingType::ResetForTests();
    return 0;
}
