#pragma once
// The real camera's view of the world: world points into the camera's space (x right, y up,
// z forward) and on to window pixels (origin top-left, y down), and convex polygons clipped to
// what the camera can see.
#include "platform/core/Math.h"

#include <vector>

namespace vanta {

struct ViewVertex {
    Vector3 View;
    Vector2 Uv;
};

class CameraView {
public:
    CameraView() = default;
    // fieldOfView vertical, in degrees; width and height of the target in pixels.
    CameraView(Vector3 position, Quaternion rotation, float fieldOfView, float nearPlane, float farPlane,
               float width, float height);

    Vector3 Position() const { return _position; }
    float Near() const { return _near; }
    float Far() const { return _far; }
    Vector3 ToView(Vector3 world) const { return _inverseRotation * (world - _position); }
    // For a point in front of the near plane.
    Vector2 ToWindow(Vector3 view) const;
    // Whether a sphere given in view space lies wholly outside the view.
    bool Outside(Vector3 centre, float radius) const;
    // Clips in place against the near and far planes and, with a wide margin, the sides, so
    // that projected coordinates stay small enough for the rasteriser. Empty when nothing is left.
    void Clip(std::vector<ViewVertex>& polygon) const;

private:
    Vector3 _position;
    Quaternion _inverseRotation;
    float _near = 0.3f, _far = 1000;
    float _width = 1, _height = 1;
    // Tangents of the half angles of view.
    float _tanX = 1, _tanY = 1;
};

} // namespace vanta
