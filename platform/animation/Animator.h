#pragma once
// A state machine over AnimatorController data. It starts in its default state (the first one
// when none is named); each update it takes the first transition, in list order, that leaves
// the current state: one whose trigger is set (the trigger is used up) or, after the state's
// duration, one without a trigger. A trigger stays set until a transition uses it or it is reset.
#include "AnimatorController.h"
#include "PosePlayback.h"
#include "platform/core/Event.h"
#include "platform/engine/Component.h"

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace vanta {

class Animator final : public Component {
public:
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return _triggers.count(name) > 0; }
    // Enters the state at once; throws ArgumentError for an unknown state.
    void Play(const std::string& stateName);

    bool IsInState(const std::string& name) const { return _current && _current->Name == name; }
    // Empty before the animator has woken or when it has no states.
    std::string CurrentStateName() const { return _current ? _current->Name : std::string(); }
    // How far the current state is through its duration: 0 to 1 (1 for a state without duration).
    float NormalizedTime() const;
    // The name of each state entered, the default state included.
    Event<const std::string&> StateEntered;

    // Advances by the given seconds; the engine calls it every frame with the frame time.
    void Advance(float seconds);

    void Awake() override;
    void Update() override;

private:
    const AnimatorState* FindState(const std::string& name) const;
    void Enter(const AnimatorState& state);
    bool TakeTransition(bool durationOver);

    std::string _defaultState;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;

    const AnimatorState* _current = nullptr;
    float _time = 0;
    PosePlayback _poses;
    std::set<std::string> _triggers;

public:
    static constexpr auto Fields =
        std::tuple{Field("defaultState", &Animator::_defaultState), Field("states", &Animator::_states),
                   Field("transitions", &Animator::_transitions)};
};

} // namespace vanta
