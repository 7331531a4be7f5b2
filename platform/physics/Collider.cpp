#include "Collider.h"

#include "PhysicsWorld.h"
#include "Rigidbody.h"
#include "platform/engine/SceneObject.h"

namespace vanta {

namespace {
std::uint64_t lastCreationOrder = 0;
}

Collider::Collider() : _creationOrder(++lastCreationOrder) {}

Rigidbody* Collider::AttachedRigidbody() const {
    return GetSceneObject().GetComponentInParent<Rigidbody>(true);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(GetSceneObject().GetEngine())) {
        world->EndContacts(*this);
    }
}

} // namespace vanta
