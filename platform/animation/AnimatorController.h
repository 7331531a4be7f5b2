#pragma once
// The data of an Animator: named states, each held for a duration while it moves objects into
// its poses, and the transitions between them.
#include "platform/core/Field.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vanta {

// Where a state takes one object, in its parent's space; the values left out are kept. The
// object eases from where it was at the state's entry to the pose over the state's duration;
// "active" applies at the entry.
struct AnimatorPose {
    Handle<Transform> Target;
    std::optional<Vector3> Position;
    std::optional<Vector3> Rotation;
    std::optional<Vector3> Scale;
    std::optional<bool> Active;

    static constexpr auto Fields =
        std::tuple{Field("target", &AnimatorPose::Target), Field("position", &AnimatorPose::Position),
                   Field("rotation", &AnimatorPose::Rotation), Field("scale", &AnimatorPose::Scale),
                   Field("active", &AnimatorPose::Active)};
};

struct AnimatorState {
    std::string Name;
    // Seconds; 0 reaches the poses at once.
    float Duration = 0;
    std::vector<AnimatorPose> Poses;

    static constexpr auto Fields =
        std::tuple{Field("name", &AnimatorState::Name), Field("duration", &AnimatorState::Duration),
                   Field("poses", &AnimatorState::Poses)};
};

// From a state (or from any state, written "AnyState") to another, when the trigger is set,
// or, without a trigger, when the state's duration has run out.
struct AnimatorTransition {
    std::string From;
    std::string To;
    std::string Trigger;

    static constexpr auto Fields =
        std::tuple{Field("from", &AnimatorTransition::From), Field("to", &AnimatorTransition::To),
                   Field("trigger", &AnimatorTransition::Trigger)};
};

constexpr const char* AnyStateName = "AnyState";

} // namespace vanta
