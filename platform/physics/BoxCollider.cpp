/*
 * Places the box in the world: the centre goes through the full transform, the size through the
 * scale alone, and the rotation is kept beside them.
 */
#include "BoxCollider.h"

#include "platform/engine/Transform.h"

#include <cmath>

namespace vanta {

ColliderShape BoxCollider::WorldShape() const {
    const Transform& transform = GetTransform();
    Vector3 scale = transform.LossyScale();
    // A mirroring scale makes this negative, hence the fabs below: size 2 at scale -3 gives -3,
    // stored as 3.
    Vector3 half = Vector3::Scale(_size, scale) * 0.5f;
    return WorldBox{transform.TransformPoint(_center),
                    {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)},
                    transform.Rotation()};
}

} // namespace vanta
