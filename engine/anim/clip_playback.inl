// Template part of clip_playback.h.
#pragma once
#include <cmath>

namespace engine {

namespace detail {
// Events with time in (from, to], or [from, to] when includeFrom; false when stopped.
template <class Fire>
bool FireRange(const std::vector<AnimationEvent>& events, double from, double to,
               bool includeFrom, Fire& fire) {
    for (const AnimationEvent& e : events) {
        double t = e.time;
        if (t > to) break;
        if (t < from || (t == from && !includeFrom)) continue;
        if (!fire(e)) return false;
    }
    return true;
}
} // namespace detail

template <class Fire>
void ForEachPassedEvent(const AnimationClip& clip, bool loop, double from, double to,
                        bool fromStart, Fire&& fire) {
    const auto& events = clip.Events();
    if (events.empty() || to < from) return;
    const double length = clip.Length();
    if (!loop || length <= 0) {
        if (from > length) return;
        detail::FireRange(events, from, std::min(to, length), fromStart, fire);
        return;
    }
    // A guard against absurd steps (a huge speed on a tiny clip): at most this many passes.
    constexpr int64_t MAX_PASSES = 1000;
    int64_t first = int64_t(std::floor(from / length));
    int64_t last = std::min(int64_t(std::floor(to / length)), first + MAX_PASSES);
    for (int64_t pass = first; pass <= last; ++pass) {
        double base = double(pass) * length;
        double a = pass == first ? from - base : 0;
        double b = pass == last ? to - base : length;
        bool includeStart = a == 0 && (pass > first || fromStart);
        if (b < a || (b == a && !includeStart)) continue;
        if (!detail::FireRange(events, a, b, includeStart, fire)) return;
    }
}

} // namespace engine
