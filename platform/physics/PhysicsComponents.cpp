/*
 * Makes the physics components known to a registry by name, including the abstract Collider base,
 * which has no shape of its own.
 */
#include "PhysicsComponents.h"

#include "BoxCollider.h"
#include "Rigidbody.h"
#include "SphereCollider.h"

namespace vanta {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Collider>("Collider");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<Rigidbody>("Rigidbody");
}

} // namespace vanta
