#pragma once
// A shake of a 3D value around its start: a run of points, each roughly opposite the last,
// visited one after another and ending back on the start value. Created by Tween::Shake.
#include "Tween.h"

#include <vector>

namespace vanta {

class ShakeTween final : public Tween {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(Vector3)>;

    // See Tween::Shake.
    ShakeTween(Getter getter, Setter setter, float duration, Vector3 strength, int vibrato, float randomness,
               bool snapping, bool fadeOut, std::function<float()> random);

    // The offsets from the start value visited in order; the last is zero.
    const std::vector<Vector3>& Points() const { return _points; }

protected:
    double LoopDuration() const override { return _duration; }
    void CaptureStart() override { _start = _getter(); }
    void ApplyAt(int loop, double position) override;
    void Release() override;

private:
    Getter _getter;
    Setter _setter;
    double _duration;
    bool _snapping;
    std::vector<Vector3> _points;
    Vector3 _start;
};

} // namespace vanta
