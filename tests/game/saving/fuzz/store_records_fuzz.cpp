// Reads a preferences store of arbitrary entries through the save backend, as a damaged or
// hand-edited store would be read at start: its key bookkeeping ("ss.keysCount", "ss.<slot>",
// "ss i.<key>") and its values may only give errors and fallbacks, never a crash, an overflow or
// a walk that does not end; and a key saved afterwards must read back.
//
// Input: a store as text (store_text.h).
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/saving/saving_type.h"
#include "tests/game/saving/fuzz/store_text.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool ok) {
    if (!ok) std::abort(); // a broken property: libFuzzer keeps the input
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetLevel(engine::LogLevel::Error), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto store = std::make_unique<engine::PrefsStore>();
    game::fuzz::FillStore(text, *store);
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
