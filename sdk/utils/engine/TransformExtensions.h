#pragma once
// Small placement helpers over transforms.
#include "platform/engine/Transform.h"

namespace korvane::tessel::utils {

class TransformExtensions {
public:
    // Rounds each local-position coordinate to the nearest integer, halves to even; with
    // includeChildren every descendant too, depth-first.
    static void RoundPosition(vanta::Transform& transform, bool includeChildren = true);
    // Puts current right after (or before) target among target's siblings, moving it to
    // target's parent first (keeping its world placement) when the parents differ.
    static void SetTransformAfterOrBefore(vanta::Transform& current, vanta::Transform& target, bool isBefore);
};

} // namespace korvane::tessel::utils
