/*
 * Decides whether each metric stayed within its allowance over a run. Judge cuts the samples into
 * a reference window and a judged window, reduces each window to one number per metric (a mean for
 * Flat, a maximum for Bounded) and derives the limit from the reference number. Passed then
 * compares the stored numbers, so a Verdict needs no samples once it is built.
 */
#include "app/soak/soak_verdict.h"

#include <algorithm>

namespace app::soak {
namespace {

// How much a metric may grow: a share of the reference plus a fixed amount.
struct Allowance {
    double share;
    double plus;
};

// Metric 0 is taken to be memory, so "rss KiB" must stay first in METRICS. Memory gets a share
// only; the fixed part gives small counts room, where a share alone would be less than one object.
Allowance AllowanceOf(Rule rule, size_t metric) {
    const bool memory = metric == 0;
    if (rule == Rule::Flat) return memory ? Allowance{0.02, 0} : Allowance{0.15, 3};
    return memory ? Allowance{0.10, 0} : Allowance{0.25, 5};
}

double Value(const game::StatsSample& s, size_t metric) {
    return double(s.stats.*METRICS[metric].field);
}

// The window must not be empty, as its size is the divisor. Judge ensures this: with at least
// MIN_SAMPLES samples a quarter holds one or more.
double Mean(const std::vector<game::StatsSample>& samples, size_t first, size_t end, size_t m) {
    double sum = 0;
    for (size_t i = first; i < end; ++i) sum += Value(samples[i], m);
    return sum / double(end - first);
}

double Highest(const std::vector<game::StatsSample>& samples, size_t first, size_t end, size_t m) {
    double top = 0;
    for (size_t i = first; i < end; ++i) top = std::max(top, Value(samples[i], m));
    return top;
}

} // namespace

bool Verdict::Passed() const {
    // With None nothing was asked, so it passes unjudged; under the other rules an unjudged run
    // does not pass.
    if (rule == Rule::None) return true;
    return judged && std::none_of(metrics.begin(), metrics.end(),
                                  [](const MetricVerdict& m) { return m.Grew(); });
}

Verdict Judge(const std::vector<game::StatsSample>& samples, Rule rule) {
    Verdict v;
    v.rule = rule;
    const size_t n = samples.size();
    if (rule == Rule::None || n < MIN_SAMPLES) return v;
    v.judged = true;
    // Rounds down: 10 samples give a quarter of 2, so Flat compares samples 2-3 with 8-9 and
    // leaves 4-7 out, while Bounded compares 0-1 with 2-9. Window ends are exclusive.
    const size_t quarter = n / 4;
    if (rule == Rule::Flat)
        v.windows = {quarter, 2 * quarter, n - quarter, n};
    else
        v.windows = {0, quarter, quarter, n};
    const Windows& w = v.windows;
    for (size_t m = 0; m < METRICS.size(); ++m) {
        MetricVerdict& mv = v.metrics[m];
        if (rule == Rule::Flat) {
            mv.before = Mean(samples, w.beforeFirst, w.beforeEnd, m);
            mv.after = Mean(samples, w.afterFirst, w.afterEnd, m);
        } else {
            mv.before = Highest(samples, w.beforeFirst, w.beforeEnd, m);
            mv.after = Highest(samples, w.afterFirst, w.afterEnd, m);
        }
        const Allowance a = AllowanceOf(rule, m);
        // For a count with reference 100, Flat gives 100 * 1.15 + 3 = 118 and Bounded 100 * 1.25 +
        // 5 = 130.
        mv.limit = mv.before * (1 + a.share) + a.plus;
    }
    return v;
}

// The percentages are written out here and not taken from AllowanceOf, so a change there needs one
// here.
std::string RuleText(Rule rule) {
    switch (rule) {
    case Rule::Flat:
        return "after a quarter of warm-up, the last quarter's mean may exceed the second "
               "quarter's by 2 % of memory, or 15 % plus 3 of a count";
    case Rule::Bounded:
        return "after a quarter of warm-up, no sample may exceed the warm-up's highest by more "
               "than 10 % of memory, or 25 % plus 5 of a count";
    case Rule::None: break;
    }
    return "none: the samples are not judged";
}

bool ReadRule(const std::string& name, Rule& rule) {
    if (name == "flat")
        rule = Rule::Flat;
    else if (name == "bounded")
        rule = Rule::Bounded;
    else if (name == "none")
        rule = Rule::None;
    else
        return false;
    return true;
}

} // namespace app::soak
