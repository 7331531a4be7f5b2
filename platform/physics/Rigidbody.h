#pragma once
// Marks an object (and the colliders below it) as a moving body. Bodies are moved by their
// transforms; the physics step only reports contacts. A pair of colliders reports trigger
// contacts when at least one side has a body, and collisions when one side's body is not
// kinematic; colliders of the same body never touch each other.
#include "platform/core/Field.h"
#include "platform/engine/Component.h"

#include <tuple>

namespace vanta {

class Rigidbody final : public Component {
public:
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic) { _isKinematic = isKinematic; }

private:
    bool _isKinematic = false;

public:
    static constexpr auto Fields = std::tuple{Field("isKinematic", &Rigidbody::_isKinematic)};
};

} // namespace vanta
