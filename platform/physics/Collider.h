#pragma once
// Base of the 3D colliders. A collider takes part in the physics step while it is enabled and
// its object active; a trigger reports overlaps as trigger contacts, a solid one as collisions.
#include "ColliderShape.h"
#include "platform/core/Field.h"
#include "platform/engine/Component.h"

#include <cstdint>

namespace vanta {

class Rigidbody;

class Collider : public Component {
public:
    Collider();

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger) { _isTrigger = isTrigger; }

    // The shape placed by the object's transform (position, rotation and scale).
    virtual ColliderShape WorldShape() const = 0;
    Bounds WorldBounds() const { return BoundsOf(WorldShape()); }
    struct Placement {
        ColliderShape Shape;
        Bounds Box;
    };
    // WorldShape and its bounds, worked out again only after a transform up to the root, the
    // hierarchy or the shape's own values changed: most colliders of a level never move.
    const Placement& WorldPlacement() const;
    // The body on this object or the nearest ancestor, or nullptr.
    Rigidbody* AttachedRigidbody() const;
    // Creation order: contacts are reported in this order, so runs repeat exactly.
    std::uint64_t CreationOrder() const { return _creationOrder; }

    // Ends the contacts this collider has, while both sides still exist.
    void OnDisable() override;
    // Moves on whenever a collider's own shape values change.
    static std::uint64_t ShapeChanges() { return _shapeChanges; }

protected:
    // The shape's own values changed.
    void ShapeChanged() {
        _placementStamp = UINT64_MAX;
        ++_shapeChanges;
    }
    bool _isTrigger = false;

private:
    // The slow halves, kept apart so that the per-frame answers stay cheap.
    void FindRigidbody(std::uint64_t version) const;
    void Place(std::uint64_t stamp, std::uint64_t version) const;

    static inline std::uint64_t _shapeChanges = 0;
    std::uint64_t _creationOrder;
    // The physics asks every frame; the answer holds until the hierarchy changes.
    mutable Rigidbody* _body = nullptr;
    mutable std::uint64_t _bodyVersion = UINT64_MAX;
    mutable Placement _placement;
    // The largest change stamp up to the root and the structure version it was worked out at.
    mutable std::uint64_t _placementStamp = UINT64_MAX;
    mutable std::uint64_t _placementVersion = UINT64_MAX;
};

} // namespace vanta
