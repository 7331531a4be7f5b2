/*
 * Rounds local positions through a transform tree and reorders a transform next to a sibling.
 */
#include "TransformExtensions.h"

#include <cmath>

namespace korvane::tessel::utils {

void TransformExtensions::RoundPosition(vanta::Transform& transform, bool includeChildren) {
    vanta::Vector3 p = transform.LocalPosition();
    // std::rint follows the default rounding mode, which sends halves to even.
    transform.SetLocalPosition({std::rint(p.x), std::rint(p.y), std::rint(p.z)});
    if (!includeChildren) {
        return;
    }
    for (int i = 0; i < transform.ChildCount(); ++i) {
        RoundPosition(transform.GetChild(i), true);
    }
}

void TransformExtensions::SetTransformAfterOrBefore(vanta::Transform& current, vanta::Transform& target,
                                                    bool isBefore) {
    // Sibling indexes compare only under one parent, so this must come before they are read.
    if (current.Parent() != target.Parent()) {
        current.SetParent(target.Parent(), true);
    }
    int t = target.GetSiblingIndex();
    int c = current.GetSiblingIndex();
    if ((!isBefore && c == t + 1) || (isBefore && c == t - 1)) {
        return;
    }
    // Taking current out shifts later siblings down by one: moving index 0 before index 3 needs 2,
    // and after it needs 3.
    int index = isBefore ? (t < c ? t : t - 1) : (c < t ? t : t + 1);
    current.SetSiblingIndex(index);
}

} // namespace korvane::tessel::utils
