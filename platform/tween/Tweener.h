/*
 * Animates one value through a getter and a setter. To builds the tweener and hands it to the
 * current TweenManager; CaptureStart then reads the start and fixes the end, and ApplyAt eases a
 * position into a fraction, interpolates between the two and passes the result to the setter.
 */
#pragma once
// A tween of one value: float, int (whole steps), 2D and 3D vectors, rotations (slerp) and colours.
#include "Tween.h"
#include "TweenManager.h"

#include "platform/core/Errors.h"

#include <utility>

namespace vanta {

template <TweenValue T> class Tweener final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    Tweener(Getter getter, Setter setter, T endValue, float duration)
        : Tween(DefaultEase), _getter(std::move(getter)), _setter(std::move(setter)), _endSetting(endValue),
          _duration(duration) {
        if (!_getter) {
            throw ArgumentNullError("getter");
        }
        if (!_setter) {
            throw ArgumentNullError("setter");
        }
        CheckDuration(duration);
    }

    // The end value is an offset from the start value.
    Tweener& SetRelative(bool relative = true) {
        _relative = relative;
        return *this;
    }
    // Rounds the value to whole numbers at every step.
    Tweener& SetSnapping(bool snapping = true) {
        _snapping = snapping;
        return *this;
    }

protected:
    double LoopDuration() const override { return _duration; }

    void CaptureStart() override {
        _start = _getter();
        // A relative end is worked out only here: a start of 3 with a setting of 5 ends at 8.
        _end = _relative ? TweenMath<T>::Add(_start, _endSetting) : _endSetting;
    }

    void ApplyAt(int loop, double position) override {
        // A zero duration would divide by zero, so such a tween sits at its end.
        float t =
            _duration > 0 ? Easing::Evaluate(GetEase(), static_cast<float>(position / _duration)) : 1.0f;
        // From 0 to 10, incremental loop 2 at t = 0.5 gives 25; other loop types repeat the same
        // range.
        int steps = GetLoopType() == LoopType::Incremental ? loop : 0;
        T value = TweenMath<T>::Evaluate(_start, _end, steps, t);
        _setter(_snapping ? TweenMath<T>::Snap(value) : value);
    }

    void Release() override {
        Tween::Release();
        // Frees whatever the callbacks captured; ApplyAt must not run afterwards, as calling an
        // empty std::function throws.
        _getter = nullptr;
        _setter = nullptr;
    }

private:
    Getter _getter;
    Setter _setter;
    T _endSetting;
    T _start{};
    T _end{};
    double _duration;
    bool _relative = false;
    bool _snapping = false;
};

// type_identity_t leaves T to be deduced from endValue alone, so lambdas convert to the callbacks.
template <TweenValue T>
std::shared_ptr<Tweener<T>> Tween::To(std::type_identity_t<std::function<T()>> getter,
                                      std::type_identity_t<std::function<void(T)>> setter, T endValue,
                                      float duration) {
    auto tween = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), endValue, duration);
    TweenManager::Current().Add(tween);
    return tween;
}

} // namespace vanta
