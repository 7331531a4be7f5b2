#pragma once
// The physics step's view of the enabled colliders: those on a body, and the still ones (no body,
// which a level has many of and which never move) sorted along the track (z) with their bounds,
// so that a body finds the still colliders near it by binary search instead of testing them all.
// It is rebuilt only when a collider or a body joins, a still collider's chain of transforms
// moves or a shape changes; colliders that leave are skipped where they stand.
#include "Collider.h"
#include "platform/engine/Object.h"

#include <cstdint>
#include <vector>

namespace vanta {

class Engine;
class Transform;

class ColliderIndex {
public:
    struct Still {
        Collider* Source;
        Handle<Collider> Life;
        Bounds Box;
    };

    ColliderIndex() = default;
    ~ColliderIndex();
    ColliderIndex(const ColliderIndex&) = delete;
    ColliderIndex& operator=(const ColliderIndex&) = delete;

    // Rebuilds when something it holds may have changed.
    void Refresh(Engine& engine);
    // Rebuilt at the next Refresh (a body went from one of the bodied colliders).
    void Invalidate() { _valid = false; }
    // The colliders on a body, still there or not.
    const std::vector<Handle<Collider>>& Bodied() const { return _bodied; }
    // The still colliders, still there or not, whose bounds meet box.
    template <typename Visit> void ForEachStillNear(const Bounds& box, Visit&& visit) const {
        auto first = std::lower_bound(_still.begin(), _still.end(), box.Min.z - _longest,
                                      [](const Still& entry, float z) { return entry.Box.Min.z < z; });
        for (auto it = first; it != _still.end() && it->Box.Min.z <= box.Max.z; ++it) {
            if (it->Box.Intersects(box)) {
                visit(*it);
            }
        }
    }

private:
    void Rebuild(Engine& engine);
    void Unwatch();

    bool _valid = false;
    std::uint64_t _colliderJoins = 0, _bodyJoins = 0, _watchedChanges = 0, _shapeChanges = 0;
    std::vector<Handle<Collider>> _bodied;
    std::vector<Still> _still;
    // The longest extent along z of a still collider's bounds.
    float _longest = 0;
    std::vector<Handle<Transform>> _watched;
};

} // namespace vanta
