/*
 * Computes easing curves from closed formulas: Evaluate clamps its input, returns both ends
 * unchanged and picks a formula by enum value.
 */
#include "Ease.h"

#include "platform/core/Math.h"

#include <cmath>

namespace vanta {

namespace {
// Sets how far the Back curves swing past their ends; this value gives about 10 percent.
constexpr float BackOvershoot = 1.70158f;

// Four parabolas; each later branch shifts t to the middle of its arc and adds the height there.
// At t = 0.5 the second applies: 0.5 - 1.5 / 2.75 is about -0.045, giving 0.016 + 0.75 = 0.766.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
} // namespace

float Easing::Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    // The ends are exact for every curve, so a finished tween lands on its end value.
    if (t <= 0.0f || t >= 1.0f) {
        return t;
    }
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * Mathf::PI / 2);
    case Ease::OutSine:
        return std::sin(t * Mathf::PI / 2);
    case Ease::InOutSine:
        return -(std::cos(Mathf::PI * t) - 1) / 2;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = 1 - t;
        return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) {
            return 4 * t * t * t;
        }
        float u = 1 - t;
        return 1 - 4 * u * u * u;
    }
    case Ease::InBack:
        return t * t * ((BackOvershoot + 1) * t - BackOvershoot);
    case Ease::OutBack: {
        float u = t - 1;
        return u * u * ((BackOvershoot + 1) * u + BackOvershoot) + 1;
    }
    case Ease::InOutBack: {
        // Each half is drawn at half height, so the constant is raised to keep the overshoot near
        // 10 percent.
        constexpr float s = BackOvershoot * 1.525f;
        float u = t * 2;
        if (u < 1) {
            return 0.5f * (u * u * ((s + 1) * u - s));
        }
        u -= 2;
        return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::OutBounce:
        return OutBounce(t);
    }
    // Reached only by a value outside the enumerators, which then acts as Linear.
    return t;
}

} // namespace vanta
