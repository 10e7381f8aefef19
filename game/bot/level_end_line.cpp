/*
 * Writes a level's result as one line of text and reads such lines back out of a longer text. The
 * format string in LevelEndLine and the pattern in LineForm describe the same line and must change
 * together, as ReadLevelEnds takes its fields by the pattern's group numbers. The fight time is
 * written with one decimal, so 31.24 reads back as 31.2.
 */
#include "game/bot/level_end_line.h"

#include <fmt/format.h>

#include <charconv>
#include <regex>

namespace game::bot {
namespace {

// Compiled once, on the first call, and shared by later ones. The scene name is matched as a run
// without whitespace.
const std::regex& LineForm() {
    static const std::regex form(
        R"(autoplay: level (\d+) (\S+) (won|lost), fight ([0-9]+(?:\.[0-9]+)?) s, merges (\d+), )"
        R"(equips (\d+), hero (\d+)/(\d+), coins (-?\d+))");
    return form;
}

// The whole of `match` as a number of T; false when it does not fit.
template <class T>
bool Number(const std::ssub_match& match, T& out) {
    const char* end = match.second.base();
    auto [stop, error] = std::from_chars(match.first.base(), end, out);
    // Digits alone are not enough: 3000000000 merges overflow int32_t, from_chars reports an
    // error, and the line is dropped.
    return error == std::errc() && stop == end;
}

} // namespace

std::string LevelEndLine(const LevelEnd& end) {
    return fmt::format("autoplay: level {} {} {}, fight {:.1f} s, merges {}, equips {}, hero "
                       "{}/{}, coins {}",
                       end.level, end.scene, end.won ? "won" : "lost", end.fightSeconds, end.merges,
                       end.equips, end.heroHealth, end.heroMaxHealth, end.coins);
}

std::vector<LevelEnd> ReadLevelEnds(const std::string& text) {
    std::vector<LevelEnd> ends;
    for (std::sregex_iterator it(text.begin(), text.end(), LineForm()), stop; it != stop; ++it) {
        const std::smatch& m = *it;
        LevelEnd e;
        e.scene = m[2];
        e.won = m[3] == "won";
        if (Number(m[1], e.level) && Number(m[4], e.fightSeconds) && Number(m[5], e.merges) &&
            Number(m[6], e.equips) && Number(m[7], e.heroHealth) && Number(m[8], e.heroMaxHealth) &&
            Number(m[9], e.coins))
            ends.push_back(std::move(e));
    }
    return ends;
}

} // namespace game::bot
