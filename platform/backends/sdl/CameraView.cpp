/*
 * Takes polygons from camera space to the window: Clip trims them against six planes, then
 * ToWindow divides by depth. That order matters, since with a positive near distance it is the
 * near plane that keeps the divisor above zero. Outside answers for a whole sphere and uses the
 * true screen edges, whereas Clip lets the sides reach further. They all work from the half-angle
 * tangents set once in the constructor.
 */
#include "CameraView.h"

#include <array>
#include <cmath>

namespace vanta {

namespace {
// Side planes sit this many times further out than the screen edges; the rasteriser clips the rest.
constexpr float SideMargin = 2.0f;

struct Plane {
    Vector3 Normal;
    float Offset;
    float Distance(Vector3 p) const { return Vector3::Dot(Normal, p) + Offset; }
};

// Walks the edges once, keeping each corner on the inner side and adding a point wherever an edge
// crosses the plane. A triangle with one corner outside comes back with four corners. The swap
// leaves the old storage in scratch for the next pass.
void ClipAgainst(const Plane& plane, std::vector<ViewVertex>& polygon, std::vector<ViewVertex>& scratch) {
    scratch.clear();
    const std::size_t count = polygon.size();
    for (std::size_t i = 0; i < count; ++i) {
        const ViewVertex& a = polygon[i];
        const ViewVertex& b = polygon[(i + 1) % count];
        float da = plane.Distance(a.View);
        float db = plane.Distance(b.View);
        if (da >= 0) {
            scratch.push_back(a);
        }
        if ((da >= 0) != (db >= 0)) {
            // Always from the inside end: a neighbour walks the shared edge the other way round,
            // and both must land on the very same point, or the rasteriser leaves a seam.
            const bool aInside = da >= 0;
            const ViewVertex& in = aInside ? a : b;
            const ViewVertex& out = aInside ? b : a;
            float dIn = aInside ? da : db, dOut = aInside ? db : da;
            // One distance is non-negative and the other negative, so the divisor is above zero;
            // distances 3 and -1 give t = 0.75.
            float t = dIn / (dIn - dOut);
            scratch.push_back({Vector3::LerpUnclamped(in.View, out.View, t), in.Uv + (out.Uv - in.Uv) * t});
        }
    }
    polygon.swap(scratch);
}
} // namespace

CameraView::CameraView(Vector3 position, Quaternion rotation, float fieldOfView, float nearPlane,
                       float farPlane, float width, float height)
    : _position(position), _inverseRotation(rotation.Inverse()), _near(nearPlane), _far(farPlane),
      _width(width), _height(height) {
    _tanY = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    _tanX = _tanY * (height > 0 ? width / height : 1.0f);
}

Vector2 CameraView::ToWindow(Vector3 view) const {
    float x = view.x / (view.z * _tanX);
    float y = view.y / (view.z * _tanY);
    return {(x * 0.5f + 0.5f) * _width, (0.5f - y * 0.5f) * _height};
}

bool CameraView::Outside(Vector3 centre, float radius) const {
    if (centre.z + radius < _near || centre.z - radius > _far) {
        return true;
    }
    auto outside = [&](float coordinate, float tan) {
        // Dividing by norm turns the offset from the slanted side plane into a real distance,
        // comparable with radius.
        float norm = std::sqrt(1 + tan * tan);
        return (coordinate - centre.z * tan) / norm > radius ||
               (-coordinate - centre.z * tan) / norm > radius;
    };
    return outside(centre.x, _tanX) || outside(centre.y, _tanY);
}

void CameraView::Clip(std::vector<ViewVertex>& polygon) const {
    const float tanX = _tanX * SideMargin, tanY = _tanY * SideMargin;
    const std::array<Plane, 6> planes{{
        {{0, 0, 1}, -_near},
        {{0, 0, -1}, _far},
        {{1, 0, tanX}, 0},
        {{-1, 0, tanX}, 0},
        {{0, 1, tanY}, 0},
        {{0, -1, tanY}, 0},
    }};
    thread_local std::vector<ViewVertex> scratch;
    for (const Plane& plane : planes) {
        if (polygon.size() < 3) {
            break;
        }
        ClipAgainst(plane, polygon, scratch);
    }
    if (polygon.size() < 3) {
        polygon.clear();
    }
}

} // namespace vanta
