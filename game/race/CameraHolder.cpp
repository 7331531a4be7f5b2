/*
 * Finds the camera on its own object once, in Awake, and keeps a handle to it for later callers.
 */
#include "game/race/CameraHolder.h"

#include "platform/core/Errors.h"
#include "platform/engine/SceneObject.h"

void CameraHolder::Awake() {
    _camera = GetSceneObject().GetComponent<vanta::Camera>();
    if (!_camera) {
        throw vanta::InvalidOperationError("CameraHolder on '" + GetSceneObject().Name() +
                                           "' needs a Camera on the same object.");
    }
}
