/*
 * Moves a tween along its timeline and reports progress to its callbacks. Advance, Goto, Restart
 * and Complete work out a time and hand it to MoveTo, which finds the loop, shows the value
 * through Render and ApplyAt, and fires the callbacks. A callback may move or kill the same tween,
 * so MoveTo takes a new _generation and stops once it finds a different one. Start captures the
 * start value once, before the first move.
 */
#include "Tween.h"

#include "ShakeTween.h"
#include "TweenManager.h"

#include "platform/core/Errors.h"

#include <cmath>
#include <limits>

namespace vanta {

namespace {
// Frame deltas are floats; a run that ends within this of its end has reached it.
constexpr double TimeEpsilon = 1e-5;
} // namespace

std::shared_ptr<Tweener<float>> Tween::ToAlpha(const std::function<Color()>& getter,
                                               const std::function<void(Color)>& setter, float endAlpha,
                                               float duration) {
    if (!getter) {
        throw ArgumentNullError("getter");
    }
    if (!setter) {
        throw ArgumentNullError("setter");
    }
    return To<float>([getter] { return getter().a; },
                     [getter, setter](float alpha) {
                         // The color is read anew at each step, so changes made elsewhere to red,
                         // green and blue while the tween plays are kept.
                         Color color = getter();
                         color.a = alpha;
                         setter(color);
                     },
                     endAlpha, duration);
}

std::shared_ptr<ShakeTween> Tween::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                         float duration, Vector3 strength, int vibrato, float randomness,
                                         bool snapping, bool fadeOut, std::function<float()> random) {
    auto tween = std::make_shared<ShakeTween>(std::move(getter), std::move(setter), duration, strength,
                                              vibrato, randomness, snapping, fadeOut, std::move(random));
    TweenManager::Current().Add(tween);
    return tween;
}

std::shared_ptr<ShakeTween> Tween::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                         float duration, float strength, int vibrato, float randomness,
                                         bool snapping, bool fadeOut, std::function<float()> random) {
    return Shake(std::move(getter), std::move(setter), duration, Vector3(strength, strength, strength),
                 vibrato, randomness, snapping, fadeOut, std::move(random));
}

void Tween::CheckDuration(float duration) {
    // isfinite also turns away NaN, which would pass the comparison with 0.
    if (!std::isfinite(duration) || duration < 0) {
        throw ArgumentOutOfRangeError("duration",
                                      "The duration must be a finite number of seconds, 0 or more.");
    }
}

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        throw ArgumentOutOfRangeError("seconds", "The delay must be a finite number of seconds, 0 or more.");
    }
    // Before the start the countdown itself is replaced. Afterwards the new delay just waits in
    // _delay until Restart copies it.
    if (!_started) {
        _delayLeft = seconds;
    }
    _delay = seconds;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (loops == 0 || loops < -1) {
        throw ArgumentOutOfRangeError("loops", "Loops must be 1 or more, or -1 to loop without end.");
    }
    _loops = loops;
    _loopType = type;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    _id = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    _target = target;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
    _onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(Callback callback) {
    _onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    _onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(Callback callback) {
    _onKill = std::move(callback);
    return *this;
}

float Tween::Elapsed(bool includeLoops) const {
    if (includeLoops) {
        return static_cast<float>(_time);
    }
    double d = LoopDuration();
    if (d <= 0) {
        return 0;
    }
    // An endless tween completed at 4 with loops of 2 seconds is in loop 2 by LoopAt, which would
    // give 0 elapsed; the full loop is meant.
    if (_complete) {
        return static_cast<float>(d);
    }
    return static_cast<float>(_time - LoopAt(_time) * d);
}

float Tween::Duration(bool includeLoops) const {
    return static_cast<float>(includeLoops ? FullDuration() : LoopDuration());
}

int Tween::CompletedLoops() const {
    if (_complete) {
        double d = LoopDuration();
        // Rounded, not floored, because _time / d may come out just below a whole number. A
        // completed endless tween of zero length counts one loop.
        return _loops > 0 ? _loops : (d > 0 ? static_cast<int>(std::llround(_time / d)) : 1);
    }
    return LoopAt(_time);
}

double Tween::FullDuration() const {
    double d = LoopDuration();
    // Tested before the loop count, so an endless tween of zero length has the full duration 0 and
    // completes at once instead of never.
    if (d <= 0) {
        return 0;
    }
    return _loops < 0 ? std::numeric_limits<double>::infinity() : d * _loops;
}

int Tween::LoopAt(double time) const {
    double d = LoopDuration();
    if (d <= 0) {
        return 0;
    }
    int loop = static_cast<int>(std::floor(time / d));
    // The end belongs to the last loop: 3 loops of 2 seconds at time 6 give floor 3, held to loop
    // 2.
    return _loops > 0 ? std::min(loop, _loops - 1) : loop;
}

void Tween::Play() {
    if (_active && !_complete) {
        _playing = true;
    }
}

void Tween::Pause() {
    if (_active) {
        _playing = false;
    }
}

void Tween::Restart() {
    if (!_active) {
        return;
    }
    _complete = false;
    _playing = true;
    _delayLeft = _delay;
    // A started tween goes back to its start value at once, even when a delay then counts down
    // again. The start value captured earlier is kept.
    if (_started) {
        MoveTo(0, false);
    } else {
        _time = 0;
    }
}

void Tween::Goto(float time) {
    if (!_active) {
        return;
    }
    // Skips what is left of the delay. _playing is left alone, so a completed tween sent back to
    // an earlier time needs Play to go on.
    _delayLeft = 0;
    Start();
    MoveTo(time, false);
}

void Tween::Complete() {
    if (!_active || _complete) {
        return;
    }
    _delayLeft = 0;
    Start();
    double full = FullDuration();
    if (std::isinf(full)) {
        // An endless tween has no end, so it completes at the end of its current loop: at time 5
        // with loops of 2 seconds, (2 + 1) * 2 = 6.
        full = (LoopAt(_time) + 1) * LoopDuration();
    }
    MoveTo(full, true);
}

void Tween::Kill(bool complete) {
    if (!_active) {
        return;
    }
    if (complete) {
        Complete();
        // Completing may already have killed the tween, through auto-kill or a callback. Going on
        // would fire the kill callback twice.
        if (!_active) {
            return;
        }
    }
    // The state changes before any callback runs, so a Kill from inside one returns at once, and
    // the new generation stops a MoveTo still in progress.
    _active = false;
    _playing = false;
    ++_generation;
    OnKilled();
    Fire(_onKill);
}

void Tween::Release() {
    _onUpdate = nullptr;
    _onStepComplete = nullptr;
    _onComplete = nullptr;
    _onKill = nullptr;
}

// Ends the tween silently: unlike Kill it calls neither OnKilled nor the kill callback, and it
// drops the callbacks.
void Tween::Abandon() {
    _active = false;
    _playing = false;
    ++_generation;
    Release();
}

void Tween::Advance(double deltaTime) {
    // A tween with a parent is moved by that parent, so advancing it here too would count the time
    // twice.
    if (!_active || !_playing || _complete || _parent) {
        return;
    }
    double step = std::max(deltaTime, 0.0);
    if (_delayLeft > 0) {
        if (step < _delayLeft - TimeEpsilon) {
            _delayLeft -= step;
            return;
        }
        // The time beyond the delay goes to the tween: with 0.3 left and a step of 0.4, it starts
        // 0.1 in.
        step = std::max(step - _delayLeft, 0.0);
        _delayLeft = 0;
    }
    Start();
    MoveTo(_time + step, false);
}

void Tween::Start() {
    if (!_started) {
        _started = true;
        CaptureStart();
    }
}

void Tween::MoveTo(double time, bool complete) {
    if (!_active) {
        return;
    }
    // Nested MoveTo, Kill and Abandon calls raise the counter, so each check below tells whether a
    // callback took over; this call's time is then out of date.
    const unsigned generation = ++_generation;
    const double d = LoopDuration();
    const double full = FullDuration();
    time = std::max(time, 0.0);
    if (time >= full - TimeEpsilon) {
        time = full;
        complete = true;
    }
    _complete = false;
    // The loop that ends at the completion point, or the one the time falls in.
    int toLoop = LoopAt(time);
    if (complete) {
        // The end time lies on a loop boundary, where LoopAt could name the next loop. With loops
        // of 2 seconds, time 6 gives 3 - 1 = loop 2.
        if (d > 0) {
            toLoop = std::max(0, static_cast<int>(std::llround(time / d)) - 1);
        } else {
            toLoop = _loops > 0 ? _loops - 1 : 0;
        }
    }
    // Every loop passed on the way forward shows its end and reports it.
    for (int loop = LoopAt(_time); loop < toLoop && _time < time; ++loop) {
        // Set before rendering, so callbacks read the time of this loop's end. For zero-length
        // loops the condition _time < time is false, so just the last one is shown and reported.
        _time = (loop + 1) * d;
        Render(loop, d);
        if (generation != _generation) {
            return;
        }
        Fire(_onStepComplete);
        if (generation != _generation) {
            return;
        }
    }
    _time = time;
    // On completion the exact length is used, so rounding in the subtraction cannot leave the
    // value short of its end.
    Render(toLoop, complete ? d : time - toLoop * d);
    if (generation != _generation) {
        return;
    }
    Fire(_onUpdate);
    if (generation != _generation || !complete) {
        return;
    }
    // Set before the last callbacks, so they see a completed tween. One that calls Restart starts
    // a new MoveTo, and this call returns before the auto-kill.
    _complete = true;
    _playing = false;
    Fire(_onStepComplete);
    if (generation != _generation) {
        return;
    }
    Fire(_onComplete);
    if (generation != _generation) {
        return;
    }
    // A sequence keeps its children: it may play them again.
    if (_autoKill && !_parent) {
        Kill();
    }
}

void Tween::Render(int loop, double position) {
    // Odd loops run backward: with a length of 2, position 0.5 of loop 1 is shown as 1.5, and its
    // end as 0.
    if (_loopType == LoopType::Yoyo && loop % 2 == 1) {
        position = LoopDuration() - position;
    }
    ApplyAt(loop, position);
}

void Tween::Fire(const Callback& callback) {
    if (callback) {
        callback();
    }
}

} // namespace vanta
