#pragma once
// Eases objects from where they stand when a state or clip begins to its poses.
#include "AnimatorController.h"

#include <vector>

namespace vanta {

class PosePlayback {
public:
    // Applies the "active" flags and notes where every target starts from.
    void Begin(const std::vector<AnimatorPose>& poses);
    // t from 0 (where they started) to 1 (the poses).
    void Apply(float t) const;

private:
    struct Start {
        Vector3 Position;
        Vector3 Rotation;
        Vector3 Scale;
    };
    const std::vector<AnimatorPose>* _poses = nullptr;
    std::vector<Start> _starts;
};

} // namespace vanta
