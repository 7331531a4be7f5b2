#pragma once
#include "Collider.h"

#include <tuple>

namespace vanta {

class SphereCollider final : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center) {
        _center = center;
        ShapeChanged();
    }
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        ShapeChanged();
    }

    // Stays a sphere under any scale: the radius grows with the largest scale component.
    ColliderShape WorldShape() const override;

private:
    Vector3 _center;
    float _radius = 0.5f;

public:
    static constexpr auto Fields =
        std::tuple{Field("isTrigger", &SphereCollider::_isTrigger), Field("center", &SphereCollider::_center),
                   Field("radius", &SphereCollider::_radius)};
};

} // namespace vanta
