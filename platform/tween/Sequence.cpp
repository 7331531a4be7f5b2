/*
 * Plays tweens and callbacks on one timeline. The building calls keep entries sorted by start
 * time; ApplyAt later turns a position into timeline time and walks the entries with Forward or
 * Backward, moving the children itself. `_lastTime` records where the last walk ended, which
 * decides the direction and the callbacks that are due. Callbacks can run outside code, so a walk
 * stops once `_generation` differs from the value it began with.
 */
#include "Sequence.h"

#include "TweenManager.h"

#include "platform/core/Errors.h"

#include <algorithm>
#include <cmath>

namespace vanta {

std::shared_ptr<Sequence> Sequence::Create() {
    auto sequence = std::make_shared<Sequence>();
    TweenManager::Current().Add(sequence);
    return sequence;
}

// A timeline plays at even speed unless asked otherwise.
Sequence::Sequence() : Tween(Ease::Linear) {}

Sequence& Sequence::Append(TweenPtr tween) {
    Add(_duration, std::move(tween));
    return *this;
}

// Shares the start of the tween added last by any of the three methods; intervals and callbacks
// leave `_lastStart` alone.
Sequence& Sequence::Join(TweenPtr tween) {
    Add(_lastStart, std::move(tween));
    return *this;
}

Sequence& Sequence::Insert(float time, TweenPtr tween) {
    if (!std::isfinite(time) || time < 0) {
        throw ArgumentOutOfRangeError("time", "The time must be a finite number of seconds, 0 or more.");
    }
    Add(time, std::move(tween));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    CheckBuilding();
    if (!std::isfinite(seconds) || seconds < 0) {
        throw ArgumentOutOfRangeError("seconds",
                                      "The interval must be a finite number of seconds, 0 or more.");
    }
    _duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    CheckBuilding();
    if (!callback) {
        throw ArgumentNullError("callback");
    }
    // Sits at the current end without extending it, so a tween appended next starts at the same
    // time.
    AddEntry({_duration, nullptr, std::move(callback)});
    return *this;
}

void Sequence::CheckBuilding() const {
    if (!IsActive()) {
        throw InvalidOperationError("The sequence has been killed.");
    }
    if (HasStarted()) {
        throw InvalidOperationError("A sequence cannot change once it has started.");
    }
}

// Checks everything before changing anything, so a refused tween leaves the sequence as it was.
void Sequence::Add(double start, TweenPtr tween) {
    CheckBuilding();
    if (!tween) {
        throw ArgumentNullError("tween");
    }
    if (!tween->IsActive()) {
        throw ArgumentError("The tween has been killed.", "tween");
    }
    if (tween->_parent) {
        throw ArgumentError("The tween is already in a sequence.", "tween");
    }
    if (tween->_started) {
        throw ArgumentError("The tween has already started.", "tween");
    }
    // Climbs through the enclosing sequences: with A inside B, adding B to A would close a cycle
    // of parents.
    for (const Tween* outer = this; outer; outer = outer->_parent) {
        if (outer == tween.get()) {
            throw ArgumentError("A sequence cannot contain itself.", "tween");
        }
    }
    double length = tween->_delay + tween->FullDuration();
    if (std::isinf(length)) {
        throw ArgumentError("A tween that loops without end cannot be in a sequence.", "tween");
    }
    tween->_parent = this;
    _lastStart = start;
    // A tween may end before the timeline does: with a duration of 5, a 2-second tween at 1 ends
    // at 3 and the duration stays 5.
    _duration = std::max(_duration, start + length);
    AddEntry({start, std::move(tween), {}});
}

// upper_bound places an entry after those with an equal start, so ties keep the order in which
// they were added.
void Sequence::AddEntry(Entry entry) {
    auto at = std::upper_bound(_entries.begin(), _entries.end(), entry.start,
                               [](double start, const Entry& e) { return start < e.start; });
    _entries.insert(at, std::move(entry));
}

// Negative until the child's delay has passed: start 2 and delay 1 at time 2.5 give -0.5.
double Sequence::LocalTime(const Entry& entry, double time) {
    return time - entry.start - entry.tween->_delay;
}

// Clamping lands a child that was skipped over on its end, and one rewound past its start on 0.
// Children already there are spared, but an unstarted one goes through even at 0.
void Sequence::MoveChild(Tween& child, double time) {
    double target = std::clamp(time, 0.0, child.FullDuration());
    if (child._started && child._time == target) {
        return;
    }
    child.Start();
    child.MoveTo(target, false);
}

void Sequence::ApplyAt(int loop, double position) {
    const unsigned generation = _generation;
    // Even speed keeps the exact time; the curves work in float.
    double time = position;
    // A timeline of zero length would divide by zero.
    if (GetEase() != Ease::Linear && _duration > 0) {
        time = Easing::Evaluate(GetEase(), static_cast<float>(position / _duration)) * _duration;
    }
    if (loop != _lastLoop) {
        _lastLoop = loop;
        // A yoyo loop runs back through the timeline; the others play it again from the start.
        if (GetLoopType() != LoopType::Yoyo) {
            // Takes started children back to 0 and sets `_lastTime` to -1, so the Forward below
            // fires the callbacks again, even those at 0.
            Backward(0, generation);
            if (generation != _generation) {
                return;
            }
        }
    }
    if (time >= _lastTime) {
        Forward(_lastTime, time, generation);
    } else {
        Backward(time, generation);
    }
}

void Sequence::Forward(double from, double to, unsigned generation) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const Entry& entry = _entries[i];
        if (entry.callback) {
            // Excluding `from` and including `to` fires a callback on a boundary once: steps 0 to
            // 1 and 1 to 2 fire one at 1 in the first step only.
            if (from < entry.start && entry.start <= to) {
                Fire(entry.callback);
                if (generation != _generation) {
                    return;
                }
            }
            continue;
        }
        Tween& child = *entry.tween;
        double local = LocalTime(entry, to);
        // A child is not started before its delay has passed, but one already started is still
        // moved.
        if (!child._active || (local < 0 && !child._started)) {
            continue;
        }
        MoveChild(child, local);
        if (generation != _generation) {
            return;
        }
    }
    _lastTime = to;
}

void Sequence::Backward(double to, unsigned generation) {
    // Latest first, so where tweens share a value the earliest one's state is what remains.
    for (std::size_t i = _entries.size(); i-- > 0;) {
        const Entry& entry = _entries[i];
        // Callbacks do not fire on the way back.
        if (!entry.tween) {
            continue;
        }
        Tween& child = *entry.tween;
        if (!child._active || !child._started) {
            continue;
        }
        MoveChild(child, LocalTime(entry, to));
        if (generation != _generation) {
            return;
        }
    }
    // Back at the very start, callbacks there fire again when it plays on.
    _lastTime = to > 0 ? to : -1;
}

void Sequence::OnKilled() {
    for (const Entry& entry : _entries) {
        if (entry.tween) {
            entry.tween->Kill();
        }
    }
}

void Sequence::Abandon() {
    for (const Entry& entry : _entries) {
        if (entry.tween) {
            entry.tween->Abandon();
        }
    }
    Tween::Abandon();
}

void Sequence::Release() {
    Tween::Release();
    for (const Entry& entry : _entries) {
        if (entry.tween) {
            entry.tween->Release();
        }
    }
    // Cleared last, since the loop above still needs the entries to reach the children.
    _entries.clear();
}

} // namespace vanta
