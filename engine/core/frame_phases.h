// Where a frame's time goes: the wall time of each part of World::Tick, summed over the frames
// during which a world reports into it (benchmarks; a world reports nothing unless asked).
#pragma once
#include <array>
#include <chrono>
#include <utility>

namespace engine {

struct FramePhases {
    enum Part {
        Input,
        Physics,
        Update,
        Tasks,
        Tweens,
        Animation,
        LateUpdate,
        Render,
        Destroys,
        COUNT
    };
    std::array<double, COUNT> seconds{};

    std::array<std::pair<const char*, double>, COUNT> Named() const {
        return {{{"input", seconds[Input]},
                 {"physics", seconds[Physics]},
                 {"update", seconds[Update]},
                 {"tasks", seconds[Tasks]},
                 {"tweens", seconds[Tweens]},
                 {"animation", seconds[Animation]},
                 {"late_update", seconds[LateUpdate]},
                 {"ui_render", seconds[Render]},
                 {"destroys", seconds[Destroys]}}};
    }
};

// Adds the time since the previous lap to a part; does nothing without a FramePhases.
class FramePhaseClock {
public:
    explicit FramePhaseClock(FramePhases* phases) : _phases(phases) {
        if (_phases) _last = std::chrono::steady_clock::now();
    }
    void Lap(FramePhases::Part part) {
        if (!_phases) return;
        auto now = std::chrono::steady_clock::now();
        _phases->seconds[part] += std::chrono::duration<double>(now - _last).count();
        _last = now;
    }

private:
    FramePhases* _phases;
    std::chrono::steady_clock::time_point _last;
};

} // namespace engine
