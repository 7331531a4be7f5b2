/*
 * Small value types for positions, rotations, colours and rectangles, with the scalar helpers they
 * share. Interpolation runs through Mathf's clamping, except in the variants named Unclamped.
 * Quaternion builds on Vector3 for its axis and cross-product work, and its rotation methods
 * expect unit length, which they do not check. Angles enter and leave in degrees and are converted
 * to radians just around the trigonometric calls.
 */
#pragma once
// Vectors, rotations and colours shared by the engine, rendering, tweens and the game.
// Left-handed, y up, z forward; angles in degrees at the API.
#include <algorithm>
#include <cmath>

namespace vanta {

namespace Mathf {
constexpr float PI = 3.14159265358979323846f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
constexpr float Epsilon = 1e-6f;
// The upper bound is applied last, so `hi` wins if the bounds are given in the wrong order.
inline float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Lands exactly on the target instead of stepping past it: from 0 towards 10 by 3 gives 3, and
// from 9 it gives 10. A negative maxDelta moves away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}
// The tolerance grows with the larger magnitude but never falls below 8e-6, so the fixed floor
// rules up to a magnitude of about 8. Near 1000 the values may differ by about 0.001.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}
} // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison of the components, with no tolerance; use Mathf::Approximately on each
    // where rounding matters.
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Avoids the square root, which is enough for comparing lengths as long as the other side is
    // squared too.
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    // Vectors of length 1e-5 or less give zero instead of a division by almost nothing, so the
    // result is not always of unit length.
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Zero();
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: Right crossed with Up gives Forward, and swapping
    // them gives the opposite.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    // The right-hand rotation acts first: (a * b) * v equals a * (b * v). Swapping the operands
    // generally gives a different rotation.
    constexpr Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates v with two cross products instead of building a matrix. A turn of 90 degrees about
    // Up has y = w = 0.7071; for Forward, t is (1.414, 0, 0), and the sum (0, 0, 1) + (1, 0, 0) +
    // (0, 0, -1) is Right.
    Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Negating the vector part undoes the rotation only for a unit quaternion, as no division by
    // the squared length is made.
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }

    // The axis may have any length above the Normalized threshold. The quaternion stores half the
    // angle, so 90 degrees about Up gives y = w = 0.7071.
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 n = axis.Normalized();
        float half = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }
    // Rotation about z, then about x, then about y, all about world axes.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
               AngleAxis(zDeg, Vector3::Forward());
    }
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Euler angles in degrees (each in [0, 360)) that give this rotation back through Euler().
    Vector3 EulerAngles() const {
        // Rotation matrix entries of the ZXY composition.
        float m12 = 2 * (y * z - w * x);
        // Rounding can push the sine slightly past 1, where asin would return NaN.
        float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
        float ax = std::asin(sx);
        float ay, az;
        // Near x = 90 or -90 degrees, y and z turn about the same axis and only their combination
        // can be recovered. The other branch gives it all to y and sets z to 0: (90, 30, 10) comes
        // back as (90, 20, 0), which is the same rotation.
        if (std::fabs(sx) < 0.9999f) {
            ay = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
            az = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
        } else {
            ay = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
            az = 0;
        }
        auto wrap = [](float r) {
            // fmod keeps the sign of its input, so negative angles need a full turn added: -90
            // becomes 270.
            float d = std::fmod(r * Mathf::Rad2Deg, 360.0f);
            return d < 0 ? d + 360.0f : d;
        };
        return {wrap(ax), wrap(ay), wrap(az)};
    }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quaternion a, Quaternion b) {
        // A quaternion and its negation are the same rotation, hence the absolute value; the upper
        // limit keeps acos in its domain. The result is doubled because the dot product gives the
        // cosine of half the angle. Differences under about 0.16 degrees report as 0.
        float d = std::min(std::fabs(Dot(a, b)), 1.0f);
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
    }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        t = Mathf::Clamp01(t);
        float d = Dot(a, b);
        // Negating b keeps its rotation but makes the path take the shorter way round.
        if (d < 0) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        // For nearly equal rotations sin(theta) is close to zero and the division below would be
        // unstable. A straight blend is accurate enough here, but it shortens the quaternion, so
        // it is scaled back to unit length.
        if (d > 0.9995f) {
            Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                         a.w + (b.w - a.w) * t};
            float n = std::sqrt(Dot(r, r));
            return {r.x / n, r.y / n, r.z / n, r.w / n};
        }
        float theta = std::acos(d);
        float s = std::sin(theta);
        float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
        return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    }
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    constexpr bool operator==(const Color&) const = default;
    static Color Lerp(Color a, Color b, float t) {
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    // The left and top-of-range edges differ: x and y are included, XMax and YMax are not.
    // Rectangles side by side thus never both claim a point on their shared edge, and one of zero
    // width or height contains nothing.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace vanta
