#pragma once
// A renderer of a built-in shape of unit size, placed and sized by its object's transform.
#include "Renderer.h"

#include <tuple>

namespace vanta {

// Box: a unit cube. Sphere: diameter 1. Cylinder and Capsule: diameter 1, height 2, along y
// (a wheel is a cylinder turned on its side). Cone: base diameter 1, height 1, tip up.
// Plane: 10 x 10 in the xz plane. Quad: 1 x 1 in the xy plane, facing -z.
enum class PrimitiveShape { Box, Sphere, Cylinder, Capsule, Cone, Plane, Quad };

class MeshRenderer final : public Renderer {
public:
    PrimitiveShape Shape() const { return _shape; }
    void SetShape(PrimitiveShape shape) { _shape = shape; }

private:
    PrimitiveShape _shape = PrimitiveShape::Box;

public:
    static constexpr auto Fields = std::tuple{Field("shape", &MeshRenderer::_shape),
                                              Field("materials", &MeshRenderer::_sharedMaterials)};
};

} // namespace vanta
