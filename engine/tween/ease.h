// Easing curves for tweens: the curves of the tweeny library, mapped from a 0..1 progress to an
// eased 0..1 fraction. The tween runner writes the exact end value on completion, so a tween
// never stops a rounding error short of its target.
#pragma once
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
};

// The eased fraction at progress t (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

// "OutQuad" -> Ease::OutQuad; false for an unknown name (content authors name curves).
bool ParseEase(std::string_view name, Ease& out);

} // namespace engine
