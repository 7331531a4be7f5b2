/*
 * Keeps the enabled colliders split into those on a body and the still ones, sorted by the near z
 * of their bounds. Refresh compares change counters with those of the last build and rebuilds
 * everything when one differs.
 */
#include "ColliderIndex.h"

#include "Rigidbody.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

#include <algorithm>

namespace vanta {

ColliderIndex::~ColliderIndex() {
    Unwatch();
}

void ColliderIndex::Refresh(Engine& engine) {
    const std::uint64_t colliderJoins = engine.EnabledJoins<Collider>();
    const std::uint64_t bodyJoins = engine.EnabledJoins<Rigidbody>();
    if (_valid && colliderJoins == _colliderJoins && bodyJoins == _bodyJoins &&
        Transform::WatchedChanges() == _watchedChanges && Collider::ShapeChanges() == _shapeChanges) {
        return;
    }
    Rebuild(engine);
    _colliderJoins = colliderJoins;
    _bodyJoins = bodyJoins;
    // After the placements were taken, which change no transform.
    _watchedChanges = Transform::WatchedChanges();
    _shapeChanges = Collider::ShapeChanges();
    _valid = true;
}

void ColliderIndex::Unwatch() {
    for (const Handle<Transform>& transform : _watched) {
        if (Transform* alive = transform.Get()) {
            alive->SetWatched(false);
        }
    }
    _watched.clear();
}

void ColliderIndex::Rebuild(Engine& engine) {
    // Old marks go first: the walk below stops at a watched transform, so a leftover mark would
    // keep that chain out of the new list.
    Unwatch();
    _bodied.clear();
    _still.clear();
    _longest = 0;
    for (Collider* collider : engine.EnabledComponents<Collider>()) {
        if (collider->IsDestroyRequested() || collider->GetSceneObject().IsDestroyRequested()) {
            continue;
        }
        // Only the handle is kept, without bounds or watching, so a moving body does not force a
        // rebuild by itself.
        if (collider->AttachedRigidbody()) {
            _bodied.emplace_back(collider);
            continue;
        }
        const Bounds& box = collider->WorldPlacement().Box;
        _still.push_back({collider, Handle<Collider>(collider), box});
        // Lets a search start early enough: for a box from z 2 to 10 and a query from 9, it starts
        // at 9 - 8 = 1 and finds the box.
        _longest = std::max(_longest, box.Max.z - box.Min.z);
        // A chain met before is watched up to its root already.
        for (SceneObject* at = &collider->GetSceneObject(); at && !at->GetTransform().Watched();
             at = at->Parent()) {
            at->GetTransform().SetWatched(true);
            _watched.emplace_back(at->GetTransform());
        }
    }
    std::sort(_still.begin(), _still.end(), [](const Still& a, const Still& b) {
        // Creation order breaks ties, as std::sort may otherwise leave equal entries in any order.
        return a.Box.Min.z < b.Box.Min.z ||
               (a.Box.Min.z == b.Box.Min.z && a.Source->CreationOrder() < b.Source->CreationOrder());
    });
}

} // namespace vanta
