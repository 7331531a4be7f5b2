#include "Collider.h"

#include "PhysicsWorld.h"
#include "Rigidbody.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace vanta {

namespace {
std::uint64_t lastCreationOrder = 0;
}

Collider::Collider() : _creationOrder(++lastCreationOrder) {}

Rigidbody* Collider::AttachedRigidbody() const {
    const SceneObject& object = GetSceneObject();
    const std::uint64_t version = object.GetEngine().StructureVersion();
    if (version != _bodyVersion) {
        _body = nullptr;
        for (const SceneObject* at = &object; at && !_body; at = at->Parent()) {
            _body = at->GetComponent<Rigidbody>();
        }
        _bodyVersion = version;
    }
    return _body;
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(GetSceneObject().GetEngine())) {
        world->EndContacts(*this);
    }
}

} // namespace vanta
