/*
 * Gives the sphere's world shape; absolute values cope with mirrored scales and negative radii, so
 * radius 0.5 under scale (1, -3, 2) becomes 1.5.
 */
#include "SphereCollider.h"

#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace vanta {

ColliderShape SphereCollider::WorldShape() const {
    const Transform& transform = GetTransform();
    Vector3 scale = transform.LossyScale();
    float factor = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return WorldSphere{transform.TransformPoint(_center), std::fabs(_radius) * factor};
}

} // namespace vanta
