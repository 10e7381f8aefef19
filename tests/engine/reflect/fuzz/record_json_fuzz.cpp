// Reads arbitrary text as a saved record. Bad text may only give an error naming the record and
// leave it at its defaults; a record that reads must write back to text that reads as the same
// record, or a save would be lost on the next start.
#include "engine/core/log.h"
#include "engine/reflect/record_json.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace engine;

struct Stage {
    MA_TYPE(Stage)
    std::string Key;
    int32_t Count = 0;
};
MA_REGISTER(Stage, reflect::NoBase)
void Stage::Reflect(reflect::TypeBuilder<Stage>& t) {
    t.Field("Key", &Stage::Key).Field("Count", &Stage::Count);
}

struct Progress {
    MA_TYPE(Progress)
    int64_t Ticks = 0;
    float Ratio = 0;
    std::string Name;
    std::vector<int32_t> Opened;
    Stage Current;
};
MA_REGISTER(Progress, reflect::NoBase)
void Progress::Reflect(reflect::TypeBuilder<Progress>& t) {
    t.Field("Ticks", &Progress::Ticks)
        .Field("Ratio", &Progress::Ratio)
        .Field("Name", &Progress::Name)
        .Field("Opened", &Progress::Opened)
        .Field("Current", &Progress::Current);
}

// A broken property stops the run so libFuzzer keeps the input.
void Require(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Log::SetLevel(LogLevel::Error), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string defaults = reflect::ToJson(Progress{});

    Progress read;
    read.Name = "stale";
    std::string error;
    if (!reflect::FromJson(text, read, &error)) {
        Require(error.starts_with("saved Progress"));
        Require(reflect::ToJson(read) == defaults);
        return 0;
    }

    const std::string written = reflect::ToJson(read);
    Progress again;
    Require(reflect::FromJson(written, again, &error));
    Require(reflect::ToJson(again) == written);
    return 0;
}
