#pragma once
// What a collision callback receives: the other side of the contact.
#include "Collider.h"
#include "platform/engine/SceneObject.h"

namespace vanta {

class Collision {
public:
    explicit Collision(Collider& other) : _other(&other) {}

    Collider& GetCollider() const { return *_other; }
    SceneObject& GetSceneObject() const { return _other->GetSceneObject(); }
    Transform& GetTransform() const { return _other->GetTransform(); }
    Rigidbody* GetRigidbody() const { return _other->AttachedRigidbody(); }

private:
    Collider* _other;
};

} // namespace vanta
