/*
 * Picks the main camera and projects world points by perspective division; screen points are
 * viewport points multiplied by the screen size.
 */
#include "Camera.h"

#include "platform/engine/Engine.h"

#include <cmath>

namespace vanta {

Camera* Camera::Main() {
    for (Camera* camera : Engine::Current().EnabledComponents<Camera>()) {
        if (camera->IsActiveAndEnabled() && !camera->IsDestroyRequested()) {
            return camera;
        }
    }
    return nullptr;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world, float aspect) const {
    Vector3 local = GetTransform().Rotation().Inverse() * (world - GetTransform().Position());
    float depth = local.z;
    // Keeps the divisions below finite for a point in the camera's own plane; the returned z is
    // still the unclamped depth.
    if (std::fabs(depth) < 1e-6f) {
        depth = depth < 0 ? -1e-6f : 1e-6f;
    }
    float tanHalf = std::tan(_fieldOfView * 0.5f * Mathf::Deg2Rad);
    // At 60 degrees and aspect 2, a point 10 ahead meets the right edge at 10 * 0.577 * 2, about
    // 11.5.
    float x = local.x / (depth * tanHalf * aspect);
    float y = local.y / (depth * tanHalf);
    return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, Vector2 screenSize) const {
    float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    Vector3 viewport = WorldToViewportPoint(world, aspect);
    return {viewport.x * screenSize.x, viewport.y * screenSize.y, viewport.z};
}

} // namespace vanta
