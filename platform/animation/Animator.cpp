/*
 * Runs the state machine on a clock that counts the seconds spent in the current state. Awake
 * checks the data and enters the first state; after that Advance, called from Update, moves the
 * clock, applies the poses and asks TakeTransition whether to leave. Every change of state, Play
 * included, goes through Enter. The current state is a pointer into _states, so that list must not
 * change once the animator has woken.
 */
#include "Animator.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace vanta {

// Faulty names are logged and do not stop the animator: TakeTransition passes over a transition
// with an unknown end, and an unknown default state gives way to the first in the list.
void Animator::Awake() {
    for (const AnimatorTransition& transition : _transitions) {
        if (transition.From != AnyStateName && !FindState(transition.From)) {
            ConsoleLog::LogError("Animator on '" + Name() + "': a transition leaves the unknown state '" +
                                 transition.From + "'.");
        }
        if (!FindState(transition.To)) {
            ConsoleLog::LogError("Animator on '" + Name() + "': a transition leads to the unknown state '" +
                                 transition.To + "'.");
        }
    }
    if (_states.empty()) {
        return;
    }
    const AnimatorState* start = _defaultState.empty() ? &_states.front() : FindState(_defaultState);
    if (!start) {
        ConsoleLog::LogError("Animator on '" + Name() + "': there is no default state '" + _defaultState +
                             "'.");
        start = &_states.front();
    }
    Enter(*start);
}

void Animator::Update() {
    Advance(Time::DeltaTime());
}

void Animator::SetTrigger(const std::string& name) {
    _triggers.insert(name);
}

void Animator::ResetTrigger(const std::string& name) {
    _triggers.erase(name);
}

void Animator::Play(const std::string& stateName) {
    const AnimatorState* state = FindState(stateName);
    if (!state) {
        throw ArgumentError("The animator on '" + Name() + "' has no state '" + stateName + "'.",
                            "stateName");
    }
    Enter(*state);
}

float Animator::NormalizedTime() const {
    if (!_current || _current->Duration <= 0) {
        return 1;
    }
    return Mathf::Clamp01(_time / _current->Duration);
}

const AnimatorState* Animator::FindState(const std::string& name) const {
    for (const AnimatorState& state : _states) {
        if (state.Name == name) {
            return &state;
        }
    }
    return nullptr;
}

void Animator::Enter(const AnimatorState& state) {
    _current = &state;
    _time = 0;
    _poses.Begin(state.Poses);
    // The clock is at 0 here, so this shows the start of the easing, or the finished poses when
    // the state has no duration.
    _poses.Apply(NormalizedTime());
    // Raised last, so that a handler asking for the current state already sees the new one.
    StateEntered.Invoke(state.Name);
}

bool Animator::TakeTransition(bool durationOver) {
    for (const AnimatorTransition& transition : _transitions) {
        if (transition.From != AnyStateName && transition.From != _current->Name) {
            continue;
        }
        const AnimatorState* to = FindState(transition.To);
        if (!to) {
            continue;
        }
        // A transition without a trigger needs the duration to be over and a named state to leave;
        // from AnyState it never fires.
        bool fires = transition.Trigger.empty() ? durationOver && transition.From != AnyStateName
                                                : _triggers.count(transition.Trigger) > 0;
        if (fires) {
            if (!transition.Trigger.empty()) {
                // Used up before Enter, so a handler of StateEntered can set the same trigger
                // again without losing it.
                _triggers.erase(transition.Trigger);
            }
            Enter(*to);
            return true;
        }
    }
    return false;
}

void Animator::Advance(float seconds) {
    if (!_current) {
        return;
    }
    // Triggers are looked at before the clock moves, so a state entered here stays at time 0 until
    // the next call. One call takes at most one transition, even through states without duration.
    if (TakeTransition(false)) {
        return;
    }
    _time += std::max(seconds, 0.0f);
    _poses.Apply(NormalizedTime());
    // While no transition fires, the state is held at its final poses and this is tried again on
    // each call.
    if (_time >= _current->Duration) {
        TakeTransition(true);
    }
}

} // namespace vanta
