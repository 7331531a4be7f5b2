#pragma once
// The value kinds a tween can animate and how each is interpolated, offset and snapped.
#include "platform/core/Math.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <concepts>

namespace vanta {

template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vector2> ||
    std::same_as<T, Vector3> || std::same_as<T, Quaternion> || std::same_as<T, Color>;

template <TweenValue T> struct TweenMath;

namespace TweenMathDetail {
// Written so that t = 0 gives a and t = 1 gives b exactly: a finished tween lands on its end value.
inline float Lerp(float a, float b, float t) {
    return a * (1 - t) + b * t;
}
// The start of loop k of an incremental tween from a to b: each loop goes on by b - a.
inline float Shifted(float v, float a, float b, int k) {
    return k == 0 ? v : v + (b - a) * static_cast<float>(k);
}
} // namespace TweenMathDetail

template <> struct TweenMath<float> {
    static float Evaluate(float a, float b, int loop, float t) {
        using namespace TweenMathDetail;
        return Lerp(Shifted(a, a, b, loop), Shifted(b, a, b, loop), t);
    }
    static float Add(float a, float b) { return a + b; }
    static float Snap(float v) { return std::round(v); }
};

template <> struct TweenMath<int> {
    // Computed in double and rounded half away from zero, so each step is a whole number and the end is
    // exact.
    static int Evaluate(int a, int b, int loop, float t) {
        double da = a, db = b;
        double v = da + (db - da) * (static_cast<double>(loop) + t);
        v = std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
        return static_cast<int>(std::lround(v));
    }
    static int Add(int a, int b) { return a + b; }
    static int Snap(int v) { return v; }
};

template <> struct TweenMath<Vector2> {
    static Vector2 Evaluate(Vector2 a, Vector2 b, int loop, float t) {
        return {TweenMath<float>::Evaluate(a.x, b.x, loop, t), TweenMath<float>::Evaluate(a.y, b.y, loop, t)};
    }
    static Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
    static Vector2 Snap(Vector2 v) { return {std::round(v.x), std::round(v.y)}; }
};

template <> struct TweenMath<Vector3> {
    static Vector3 Evaluate(Vector3 a, Vector3 b, int loop, float t) {
        return {TweenMath<float>::Evaluate(a.x, b.x, loop, t), TweenMath<float>::Evaluate(a.y, b.y, loop, t),
                TweenMath<float>::Evaluate(a.z, b.z, loop, t)};
    }
    static Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
    static Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
};

template <> struct TweenMath<Color> {
    static Color Evaluate(Color a, Color b, int loop, float t) {
        using F = TweenMath<float>;
        return {F::Evaluate(a.r, b.r, loop, t), F::Evaluate(a.g, b.g, loop, t),
                F::Evaluate(a.b, b.b, loop, t), F::Evaluate(a.a, b.a, loop, t)};
    }
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    // Channels are fractions; there is nothing whole to snap to.
    static Color Snap(Color v) { return v; }
};

template <> struct TweenMath<Quaternion> {
    static Quaternion Evaluate(Quaternion a, Quaternion b, int loop, float t) {
        if (loop != 0) {
            Quaternion step = Power(a.Inverse() * b, loop);
            a = a * step;
            b = b * step;
        }
        // Slerp clamps t, so overshooting curves stop at the ends; the ends themselves are exact.
        if (t <= 0) {
            return a;
        }
        if (t >= 1) {
            return b;
        }
        return Quaternion::Slerp(a, b, t);
    }
    // A relative rotation turns on from the start.
    static Quaternion Add(Quaternion a, Quaternion b) { return a * b; }
    static Quaternion Snap(Quaternion v) { return v; }

private:
    // The rotation q applied k times, through its angle and axis.
    static Quaternion Power(Quaternion q, int k) {
        float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
        float half = std::acos(w);
        float s = std::sin(half);
        if (std::fabs(s) < 1e-6f) {
            return Quaternion::Identity();
        }
        float angle = half * 2 * Mathf::Rad2Deg * static_cast<float>(k);
        return Quaternion::AngleAxis(angle, Vector3(q.x / s, q.y / s, q.z / s));
    }
};

} // namespace vanta
