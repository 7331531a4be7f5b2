#pragma once
// World-space collider shapes, their bounding boxes and the overlap tests between them.
#include "platform/core/Math.h"

#include <variant>

namespace vanta {

// An oriented box: centre, half the size along each of its own axes, and its rotation.
struct WorldBox {
    Vector3 Center;
    Vector3 HalfExtents;
    Quaternion Rotation;
};

struct WorldSphere {
    Vector3 Center;
    float Radius = 0;
};

using ColliderShape = std::variant<WorldBox, WorldSphere>;

// Axis-aligned box.
struct Bounds {
    Vector3 Min;
    Vector3 Max;
    Vector3 Center() const { return (Min + Max) * 0.5f; }
    Vector3 Size() const { return Max - Min; }
    bool Intersects(const Bounds& other) const {
        return Min.x <= other.Max.x && other.Min.x <= Max.x && Min.y <= other.Max.y && other.Min.y <= Max.y &&
               Min.z <= other.Max.z && other.Min.z <= Max.z;
    }
};

Bounds BoundsOf(const ColliderShape& shape);
// Touching counts as overlapping.
bool Overlaps(const ColliderShape& a, const ColliderShape& b);

} // namespace vanta
