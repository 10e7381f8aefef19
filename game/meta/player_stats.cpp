/*
 * Keeps the counters as text in the save system: every read parses the saved string and every
 * write formats it again, with no cached copy between.
 */
#include "game/meta/player_stats.h"

#include "game/saving/save_system.h"

#include "engine/core/log.h"

#include <fmt/format.h>

#include <charconv>

namespace game {

namespace {

// A counter that is not a number is reported and reads as 0.
double ReadCounter(const char* key) {
    std::string text = SaveSystem::Load<std::string>(key, "0");
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number: "12abc" parses as 12 but stops at "a", so it is reported
    // and reads as 0. Empty text fails as well.
    if (error != std::errc() || end != text.data() + text.size()) {
        engine::Log::Error("saved counter \"{}\" is not a number: \"{}\"", key, text);
        return 0;
    }
    return value;
}

void WriteCounter(const char* key, double value) {
    SaveSystem::Save(key, fmt::format("{}", value));
}

} // namespace

double PlayerStats::PlaysCount() { return ReadCounter("PlaysCount"); }
void PlayerStats::SetPlaysCount(double value) { WriteCounter("PlaysCount", value); }
double PlayerStats::WinsCount() { return ReadCounter("WinsCount"); }
void PlayerStats::SetWinsCount(double value) { WriteCounter("WinsCount", value); }

} // namespace game
