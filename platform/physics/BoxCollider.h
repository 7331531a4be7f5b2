/*
 * A box given by a centre and size in the object's local space, whose setters mark the cached
 * world placement as outdated so that the next WorldPlacement() rebuilds it.
 */
#pragma once
#include "Collider.h"

#include <tuple>

namespace vanta {

class BoxCollider final : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center) {
        _center = center;
        ShapeChanged();
    }
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size) {
        _size = size;
        ShapeChanged();
    }

    ColliderShape WorldShape() const override;

private:
    Vector3 _center;
    Vector3 _size = Vector3::One();

public:
    // Placed last because the member pointers need the fields declared above.
    static constexpr auto Fields =
        std::tuple{Field("isTrigger", &BoxCollider::_isTrigger), Field("center", &BoxCollider::_center),
                   Field("size", &BoxCollider::_size)};
};

} // namespace vanta
