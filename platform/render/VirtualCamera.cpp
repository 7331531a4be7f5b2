/*
 * Places a camera when UpdatePose is called: the follow target settles the position first, then
 * the direction from there to the look-at target settles the rotation through LookRotation. The
 * pose is both written to the object and returned. Enabling a camera stamps it from a shared
 * counter, so a later activation has a higher number.
 */
#include "VirtualCamera.h"

#include <cmath>

namespace vanta {

namespace {
std::uint64_t lastActivation = 0;
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    Vector3 z = forward.Normalized();
    if (z.SqrMagnitude() == 0) {
        return Quaternion::Identity();
    }
    Vector3 x = Vector3::Cross(up, z).Normalized();
    if (x.SqrMagnitude() == 0) {
        // Looking straight along up: any right axis at a right angle will do.
        x = Vector3::Cross(Vector3::Forward(), z).Normalized();
        // Reached when z lies along the world forward axis too, for example with a zero up.
        if (x.SqrMagnitude() == 0) {
            x = Vector3::Right();
        }
    }
    Vector3 y = Vector3::Cross(z, x);
    // Rotation matrix with columns x, y, z to a quaternion.
    float m00 = x.x, m11 = y.y, m22 = z.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch picks a large component to divide by, keeping s away from zero. The identity has
    // trace 3, so s is 4 and w is 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
    }
    return q;
}

void VirtualCamera::OnEnable() {
    _activationOrder = ++lastActivation;
}

CameraPose VirtualCamera::UpdatePose() {
    Transform& self = GetTransform();
    Vector3 position = _follow ? _follow->Position() + _followOffset : self.Position();
    Quaternion rotation = self.Rotation();
    if (_lookAt) {
        Vector3 towards = _lookAt->Position() + _lookAtOffset - position;
        // A target within 1e-5 units gives no usable direction; the object keeps its rotation.
        if (towards.SqrMagnitude() > 1e-10f) {
            rotation = LookRotation(towards);
        }
    }
    self.SetPositionAndRotation(position, rotation);
    return {position, rotation, _fieldOfView};
}

} // namespace vanta
