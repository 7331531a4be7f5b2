/*
 * Works out a shake's whole path up front as offsets from a start value, then plays it by blending
 * between neighbouring offsets. The constructor draws the random directions and stores the scaled
 * points, so loops and replays follow the same path. ApplyAt turns time into a place on that path
 * and adds the captured start.
 */
#include "ShakeTween.h"

#include "platform/core/Errors.h"

#include <cmath>
#include <random>

namespace vanta {

namespace {

float DefaultRandom() {
    // One engine serves the shakes that bring no random of their own, so a path depends on how
    // many default draws came before it.
    static std::mt19937 engine(20260101u);
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine);
}

class Draw {
public:
    explicit Draw(std::function<float()> random) : _random(std::move(random)) {}
    float Unit() { return Mathf::Clamp01(_random ? _random() : DefaultRandom()); }
    // Uniform in [-range, range].
    float Spread(float range) { return (Unit() * 2 - 1) * range; }

    Vector3 Direction(bool planar) {
        float angle = Unit() * 360.0f * Mathf::Deg2Rad;
        if (planar) {
            return {std::cos(angle), std::sin(angle), 0};
        }
        float z = Unit() * 2 - 1;
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        return {r * std::cos(angle), r * std::sin(angle), z};
    }

    // The opposite of the last direction, turned by up to randomness degrees.
    Vector3 Next(Vector3 last, float randomness, bool planar) {
        Vector3 opposite = -last;
        Vector3 axis = Vector3::Forward();
        if (!planar) {
            // The cross product gives an axis at right angles to the direction, so the turn has
            // its full angle. Parallel vectors give zero, hence the fallbacks: up, then right for
            // a vertical direction.
            axis = Vector3::Cross(opposite, Direction(false)).Normalized();
            if (axis.SqrMagnitude() == 0) {
                axis = Vector3::Cross(opposite, Vector3::Up()).Normalized();
            }
            if (axis.SqrMagnitude() == 0) {
                axis = Vector3::Right();
            }
        }
        return Quaternion::AngleAxis(Spread(randomness), axis) * opposite;
    }

private:
    std::function<float()> _random;
};

} // namespace

ShakeTween::ShakeTween(Getter getter, Setter setter, float duration, Vector3 strength, int vibrato,
                       float randomness, bool snapping, bool fadeOut, std::function<float()> random)
    : Tween(Ease::Linear), _getter(std::move(getter)), _setter(std::move(setter)), _duration(duration),
      _snapping(snapping) {
    if (!_getter) {
        throw ArgumentNullError("getter");
    }
    if (!_setter) {
        throw ArgumentNullError("setter");
    }
    CheckDuration(duration);
    if (vibrato < 1) {
        throw ArgumentOutOfRangeError("vibrato", "Vibrato must be 1 or more shakes per second.");
    }
    randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
    bool planar = strength.z == 0;

    // Vibrato 10 over 0.5 seconds gives 5 points. With fadeOut the first four have strengths 1,
    // 0.75, 0.5 and 0.25; the loop leaves the last at zero.
    int count = std::max(2, static_cast<int>(std::lround(vibrato * static_cast<double>(duration))));
    _points.resize(count);
    Draw draw(std::move(random));
    Vector3 direction = draw.Direction(planar);
    for (int i = 0; i < count - 1; ++i) {
        if (i > 0) {
            direction = draw.Next(direction, randomness, planar);
        }
        float fade = fadeOut ? static_cast<float>(count - 1 - i) / static_cast<float>(count - 1) : 1.0f;
        _points[i] = Vector3::Scale(direction, strength) * fade;
    }
}

void ShakeTween::ApplyAt(int, double position) {
    // Loops of a shake all circle the same start: it ends where it began.
    Vector3 offset;
    if (_duration > 0) {
        float t = Easing::Evaluate(GetEase(), static_cast<float>(position / _duration));
        // With 5 points, t = 0.5 gives 2.5, halfway from _points[1] to _points[2]. At t = 1 the
        // index is held at 4 with fraction 1, landing on the last point.
        float along = t * static_cast<float>(_points.size());
        int index = std::clamp(static_cast<int>(std::floor(along)), 0, static_cast<int>(_points.size()) - 1);
        Vector3 from = index == 0 ? Vector3::Zero() : _points[index - 1];
        offset = Vector3::LerpUnclamped(from, _points[index], along - static_cast<float>(index));
    }
    Vector3 value = _start + offset;
    _setter(_snapping ? TweenMath<Vector3>::Snap(value) : value);
}

void ShakeTween::Release() {
    Tween::Release();
    _getter = nullptr;
    _setter = nullptr;
}

} // namespace vanta
