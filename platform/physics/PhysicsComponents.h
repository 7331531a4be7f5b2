#pragma once
#include "platform/engine/ComponentRegistry.h"

namespace vanta {

// "Collider" (any collider, for references), "BoxCollider", "SphereCollider", "Rigidbody".
void RegisterPhysicsComponents(ComponentRegistry& registry);

} // namespace vanta
