/*
 * Turns a progress value into an eased fraction by looking up a tweeny curve in one table, indexed
 * by the numeric value of the Ease enumeration. The same table holds the curve names, so
 * evaluation and parsing share a single order that has to match the enumeration.
 */
#include "engine/tween/ease.h"

#include <tweeny/easing.h>

#include <algorithm>
#include <array>

namespace engine {
namespace {

using Curve = float (*)(float);

// Fixes the start at 0 and the end at 1, so the result is the fraction itself and each curve fits
// a plain function pointer.
template <class E>
float Run(float t) {
    return E::template run<float>(t, 0.f, 1.f);
}

struct Entry {
    std::string_view name;
    Curve curve;
};

using E = tweeny::easing;
// In the order of the Ease enumeration.
constexpr std::array<Entry, 31> CURVES{{
    {"Linear", Run<E::linearEasing>},
    {"InQuad", Run<E::quadraticInEasing>},
    {"OutQuad", Run<E::quadraticOutEasing>},
    {"InOutQuad", Run<E::quadraticInOutEasing>},
    {"InCubic", Run<E::cubicInEasing>},
    {"OutCubic", Run<E::cubicOutEasing>},
    {"InOutCubic", Run<E::cubicInOutEasing>},
    {"InQuart", Run<E::quarticInEasing>},
    {"OutQuart", Run<E::quarticOutEasing>},
    {"InOutQuart", Run<E::quarticInOutEasing>},
    {"InQuint", Run<E::quinticInEasing>},
    {"OutQuint", Run<E::quinticOutEasing>},
    {"InOutQuint", Run<E::quinticInOutEasing>},
    {"InSine", Run<E::sinusoidalInEasing>},
    {"OutSine", Run<E::sinusoidalOutEasing>},
    {"InOutSine", Run<E::sinusoidalInOutEasing>},
    {"InExpo", Run<E::exponentialInEasing>},
    {"OutExpo", Run<E::exponentialOutEasing>},
    {"InOutExpo", Run<E::exponentialInOutEasing>},
    {"InCirc", Run<E::circularInEasing>},
    {"OutCirc", Run<E::circularOutEasing>},
    {"InOutCirc", Run<E::circularInOutEasing>},
    {"InBounce", Run<E::bounceInEasing>},
    {"OutBounce", Run<E::bounceOutEasing>},
    {"InOutBounce", Run<E::bounceInOutEasing>},
    {"InElastic", Run<E::elasticInEasing>},
    {"OutElastic", Run<E::elasticOutEasing>},
    {"InOutElastic", Run<E::elasticInOutEasing>},
    {"InBack", Run<E::backInEasing>},
    {"OutBack", Run<E::backOutEasing>},
    {"InOutBack", Run<E::backInOutEasing>},
}};
// Compares the count alone; two swapped rows would still compile.
static_assert(CURVES.size() == size_t(Ease::InOutBack) + 1, "one curve per Ease value");

} // namespace

float Evaluate(Ease ease, float t) {
    auto index = size_t(ease);
    // An out-of-range value falls back to Linear; a negative one becomes a huge size_t and lands
    // here too.
    if (index >= CURVES.size()) index = 0;
    return CURVES[index].curve(std::clamp(t, 0.f, 1.f));
}

bool ParseEase(std::string_view name, Ease& out) {
    // Exact, case-sensitive match; `out` keeps its value when nothing matches.
    for (size_t i = 0; i < CURVES.size(); ++i) {
        if (CURVES[i].name == name) {
            out = Ease(i);
            return true;
        }
    }
    return false;
}

} // namespace engine
