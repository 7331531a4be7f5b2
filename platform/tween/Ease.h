#pragma once
// Easing curves: map the linear progress of a tween (0 to 1) to the progress of its value.
// Every curve gives 0 at 0 and 1 at 1; the Back curves overshoot in between.
namespace vanta {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
};

// The easing of a tween that sets none.
constexpr Ease DefaultEase = Ease::OutQuad;

namespace Easing {
// t outside [0, 1] is clamped.
float Evaluate(Ease ease, float t);
} // namespace Easing

} // namespace vanta
