#pragma once
// A camera placement the CameraBrain can show: it sits at its follow target plus an offset (or
// where its own object is) and looks at its look-at target plus an offset (or along its own
// forward axis). Among the active ones the brain shows the one of highest priority, the most
// recently activated on ties.
#include "platform/core/Field.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

#include <cstdint>
#include <tuple>

namespace vanta {

struct CameraPose {
    Vector3 Position;
    Quaternion Rotation;
    float FieldOfView = 60;
};

class VirtualCamera final : public Component {
public:
    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }
    Transform* Follow() const { return _follow.Get(); }
    void SetFollow(Transform* target) { _follow = target; }
    Transform* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(Transform* target) { _lookAt = target; }
    Vector3 FollowOffset() const { return _followOffset; }
    void SetFollowOffset(Vector3 offset) { _followOffset = offset; }
    Vector3 LookAtOffset() const { return _lookAtOffset; }
    void SetLookAtOffset(Vector3 offset) { _lookAtOffset = offset; }
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }

    // Bumped every time the component becomes active and enabled.
    std::uint64_t ActivationOrder() const { return _activationOrder; }
    void OnEnable() override;

    // Works out the placement from the targets and moves this object there.
    CameraPose UpdatePose();

private:
    int _priority = 10;
    Handle<Transform> _follow;
    Handle<Transform> _lookAt;
    Vector3 _followOffset;
    Vector3 _lookAtOffset;
    float _fieldOfView = 60;
    std::uint64_t _activationOrder = 0;

public:
    static constexpr auto Fields = std::tuple{Field("priority", &VirtualCamera::_priority),
                                              Field("follow", &VirtualCamera::_follow),
                                              Field("lookAt", &VirtualCamera::_lookAt),
                                              Field("followOffset", &VirtualCamera::_followOffset),
                                              Field("lookAtOffset", &VirtualCamera::_lookAtOffset),
                                              Field("fieldOfView", &VirtualCamera::_fieldOfView)};
};

// The rotation whose forward axis points along forward, with up as near to up as it can be.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());

} // namespace vanta
