// Feeds arbitrary text to the console as a script: splitting, quoting and argument parsing must
// only ever report errors.
#include "engine/console/console.h"
#include "engine/core/application.h"
#include "engine/core/world.h"

#include <cstdint>
#include <optional>

namespace {

// A type the console cannot parse until a parser is added for it.
struct Coin : engine::Object {};

void Setup() {
    static Coin coin;
    // Covers both outcomes of a custom parser: "gold" yields the coin, any other word sets the
    // error and returns false.
    engine::Console::AddParser<Coin*>([](std::string_view word, Coin*& out, std::string& error) {
        if (word != "gold") {
            error = "no coin";
            return false;
        }
        out = &coin;
        return true;
    });
    // The three signatures spread the parsing over numbers, flags, strings, optional arguments,
    // the unsplit rest of a line and a custom type.
    engine::Console::Register("f.args", "",
                              [](int, float, bool, const std::string&, std::optional<int64_t>) {});
    engine::Console::Register("f.rest", "",
                              [](double, engine::RestOfLine r) { return r.text.size(); });
    engine::Console::Register("f.coin", "", [](Coin* c, std::optional<uint8_t>) { return c; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::World world;
    // A static initialiser runs once per process, so the commands are not registered again for
    // each input.
    static bool ready = (Setup(), true);
    (void)ready;
    engine::Console::Enqueue(std::string_view(reinterpret_cast<const char*>(data), size));
    // Draining the queue keeps lines of one input from running during the next.
    while (engine::Console::HasQueuedCommands()) {
        // The input may itself contain a quit command, so the request is cleared before each
        // round.
        engine::Application::ResetQuit();
        engine::Console::Wait(0);
        engine::Console::RunDue();
    }
    return 0;
}
