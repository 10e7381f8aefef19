// Whether a long run's samples (stats.every) stay flat. The first quarter of the samples is
// warm-up (caches, pools and the allocator settle there) and never judged.
//   Flat:    the mean of the last quarter may exceed the mean of the second quarter by at most
//            2 % of memory, or 15 % plus 3 of a count (counts swing with the level being played:
//            the mean of five samples moves by about 5 % from one quarter to the next).
//   Bounded: the short form for CI, whose run is too short for quarters' means: no sample after
//            the warm-up may exceed the warm-up's highest by more than 10 % of memory, or 25 %
//            plus 5 of a count.
#pragma once
#include "game/console/stats_command.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace app::soak {

enum class Rule { Flat, Bounded, None };

struct Metric {
    const char* name; // as in the table and the plot
    size_t game::RunStats::*field;
};
inline constexpr std::array<Metric, 4> METRICS{{{"rss KiB", &game::RunStats::rssKiB},
                                                {"objects", &game::RunStats::objects},
                                                {"tasks", &game::RunStats::tasks},
                                                {"tweens", &game::RunStats::tweens}}};

struct MetricVerdict {
    double before = 0; // the reference: the second quarter's mean, or the warm-up's highest
    double after = 0;  // what is judged: the last quarter's mean, or the highest after warm-up
    double limit = 0;  // `after` may not exceed it
    bool Grew() const { return after > limit; }
};

// The samples' places, by index, of the reference and the judged parts.
struct Windows {
    size_t beforeFirst = 0, beforeEnd = 0;
    size_t afterFirst = 0, afterEnd = 0;
};

struct Verdict {
    Rule rule = Rule::None;
    bool judged = false; // false: too few samples (with Rule::None: nothing asked)
    Windows windows;
    std::array<MetricVerdict, METRICS.size()> metrics{};
    bool Passed() const;
};

// At least this many samples are needed to judge either rule.
inline constexpr size_t MIN_SAMPLES = 4;

Verdict Judge(const std::vector<game::StatsSample>& samples, Rule rule);

// The rule in one sentence, for the report.
std::string RuleText(Rule rule);
// "flat", "bounded" or "none"; false for another name.
bool ReadRule(const std::string& name, Rule& rule);

} // namespace app::soak
