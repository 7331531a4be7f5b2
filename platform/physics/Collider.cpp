/*
 * Answers which body a collider belongs to and where its shape lies, caching both. The engine's
 * structure version outdates both answers, and the placement also depends on the transforms up to
 * the root.
 */
#include "Collider.h"

#include "PhysicsWorld.h"
#include "Rigidbody.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <typeinfo>

namespace vanta {

namespace {
// Incremented before use, so the first collider gets 1.
std::uint64_t lastCreationOrder = 0;
}

Collider::Collider() : _creationOrder(++lastCreationOrder) {}

Rigidbody* Collider::AttachedRigidbody() const {
    const std::uint64_t version = GetSceneObject().GetEngine().StructureVersion();
    if (version != _bodyVersion) {
        FindRigidbody(version);
    }
    return _body;
}

void Collider::FindRigidbody(std::uint64_t version) const {
    _body = nullptr;
    // The nearest body wins, but one about to be destroyed is passed over in favour of an
    // ancestor's.
    for (const SceneObject* at = &GetSceneObject(); at && !_body; at = at->Parent()) {
        for (const auto& component : at->Components()) {
            // Rigidbody is final: its exact type is the whole test, and cheaper than a cast.
            if (typeid(*component) == typeid(Rigidbody) && !component->IsDestroyRequested()) {
                _body = static_cast<Rigidbody*>(component.get());
                break;
            }
        }
    }
    // Stored even when no body was found, so that a missing body is not searched for again.
    _bodyVersion = version;
}

const Collider::Placement& Collider::WorldPlacement() const {
    std::uint64_t stamp = 0;
    for (const SceneObject* at = &GetSceneObject(); at; at = at->Parent()) {
        // Stamps 3, 9 and 5 up to the root give 9; a later change anywhere on the path shows only
        // if its stamp is larger.
        stamp = std::max(stamp, at->GetTransform().ChangeStamp());
    }
    const std::uint64_t version = GetSceneObject().GetEngine().StructureVersion();
    if (stamp != _placementStamp || version != _placementVersion) {
        Place(stamp, version);
    }
    return _placement;
}

void Collider::Place(std::uint64_t stamp, std::uint64_t version) const {
    _placement.Shape = WorldShape();
    _placement.Box = BoundsOf(_placement.Shape);
    _placementStamp = stamp;
    _placementVersion = version;
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(GetSceneObject().GetEngine())) {
        world->EndContacts(*this);
    }
}

} // namespace vanta
