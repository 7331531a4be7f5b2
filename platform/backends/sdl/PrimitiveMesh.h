#pragma once
// The built-in shapes as flat patches in the shape's own unit space: quads (corners in order
// round the edge) and triangles, each with its outward normal. Large quads are cut finer when
// drawn, so that depth sorting works on small pieces.
#include "platform/core/Math.h"

#include <array>
#include <vector>

namespace vanta {

enum class PrimitiveShape;

struct Patch {
    std::array<Vector3, 4> Corners;
    // 3 or 4.
    int CornerCount = 4;
    Vector3 Normal;
};

// Built once per shape and kept.
const std::vector<Patch>& PrimitivePatches(PrimitiveShape shape);
// The distance of the shape's farthest corner from its centre.
float PrimitiveRadius(PrimitiveShape shape);

} // namespace vanta
