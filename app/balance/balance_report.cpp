/*
 * Turns level summaries into text in two forms: an aligned table for reading and CSV rows for
 * other programs. Both walk the list in the order given, write one row per level and share
 * JoinMarks for the last column. They return strings and leave the output to the caller.
 */
#include "app/balance/balance_report.h"

#include <fmt/format.h>

namespace app::balance {
namespace {

std::string JoinMarks(const std::vector<std::string>& marks) {
    std::string text;
    for (const std::string& m : marks) text += (text.empty() ? "" : "; ") + m;
    return text;
}

// A CSV field, quoted when it holds a separator, a quote or a line break.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string quoted = "\"";
    // A quote inside the field is doubled, so a "b" becomes "a ""b""".
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

} // namespace

std::string FormatTable(const std::vector<LevelSummary>& levels) {
    std::string out = fmt::format("{:>5}  {:<10} {:>4} {:>5}  {:>9} {:>9} {:>6} {:>6} {:>7} "
                                  "{:>7} {:>4}  {}\n",
                                  "level", "scene", "runs", "win%", "fight p50", "fight p90",
                                  "merges", "equips", "hero hp", "crashed", "hung", "marks");
    for (const LevelSummary& s : levels) {
        std::string marks = JoinMarks(s.marks);
        if (!marks.empty()) marks = "<< " + marks;
        // Without a finished run the figures are zeros that measured nothing, so dashes replace
        // them and the scene name, which is also taken from a finished run.
        if (s.finished == 0) {
            out += fmt::format("{:>5}  {:<10} {:>4} {:>5}  {:>9} {:>9} {:>6} {:>6} {:>7} {:>7} "
                               "{:>4}  {}\n",
                               s.level, "-", s.runs, "-", "-", "-", "-", "-", "-", s.crashed,
                               s.hung, marks);
            continue;
        }
        out += fmt::format("{:>5}  {:<10} {:>4} {:>4.0f}%  {:>7.1f} s {:>7.1f} s {:>6.1f} {:>6.1f} "
                           "{:>7.0f} {:>7} {:>4}  {}\n",
                           s.level, s.scene, s.runs, s.winRate * 100, s.fightMedian, s.fightP90,
                           s.mergesMedian, s.equipsMedian, s.heroHealthMedian, s.crashed, s.hung,
                           marks);
    }
    return out;
}

std::string FormatCsv(const std::vector<LevelSummary>& levels) {
    std::string out = std::string(CSV_HEADER) + "\n";
    // The values must keep the column order of CSV_HEADER. Win rate stays a fraction here (0.650
    // where the table shows 65%), and a level with no finished run is written with zeros, so
    // readers must look at `finished` first.
    for (const LevelSummary& s : levels)
        out += fmt::format(
            "{},{},{},{},{},{:.3f},{:.2f},{:.2f},{:.1f},{:.1f},{:.1f},{:.1f},{},{},{}\n", s.level,
            CsvField(s.scene), s.runs, s.finished, s.wins, s.winRate, s.fightMedian, s.fightP90,
            s.mergesMedian, s.equipsMedian, s.heroHealthMedian, s.coinsMedian, s.crashed, s.hung,
            CsvField(JoinMarks(s.marks)));
    return out;
}

} // namespace app::balance
