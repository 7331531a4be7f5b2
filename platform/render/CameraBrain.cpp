/*
 * Each late update chooses the live virtual camera, compares it with the one shown before, and
 * asks it for a pose. That pose, or a mix on the way to it, goes to this object's transform and to
 * the Camera beside it. With no live camera nothing is written, so the view stays where it was.
 */
#include "CameraBrain.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace vanta {

VirtualCamera* CameraBrain::FindLiveCamera() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : Engine::Current().EnabledComponents<VirtualCamera>()) {
        if (!camera->IsActiveAndEnabled() || camera->IsDestroyRequested()) {
            continue;
        }
        if (!best || camera->Priority() > best->Priority() ||
            (camera->Priority() == best->Priority() && camera->ActivationOrder() > best->ActivationOrder())) {
            best = camera;
        }
    }
    return best;
}

void CameraBrain::LateUpdate() {
    VirtualCamera* live = FindLiveCamera();
    if (!live) {
        return;
    }
    if (live != _active.Get()) {
        // The very first camera is taken as it is; later changes may blend.
        _blending = _active.Get() != nullptr && _defaultBlend > 0;
        if (_blending) {
            Camera* camera = GetSceneObject().GetComponent<Camera>();
            // Starts from the placement shown now, so a change in the middle of a blend goes on
            // from the mixed pose without a jump.
            _blendFrom = {GetTransform().Position(), GetTransform().Rotation(),
                          camera ? camera->FieldOfView() : live->FieldOfView()};
            _blendElapsed = 0;
        }
        _active = live;
    }
    CameraPose pose = live->UpdatePose();
    if (_blending) {
        _blendElapsed += Time::DeltaTime();
        float t = Mathf::Clamp01(_blendElapsed / _defaultBlend);
        // Eases in and out: t = 0.25 gives 0.0625 * 2.5 = 0.156, and t = 1 gives 1, so the last
        // blended frame lands on the live pose.
        float eased = t * t * (3 - 2 * t);
        pose = {Vector3::Lerp(_blendFrom.Position, pose.Position, eased),
                Quaternion::Slerp(_blendFrom.Rotation, pose.Rotation, eased),
                Mathf::Lerp(_blendFrom.FieldOfView, pose.FieldOfView, eased)};
        _blending = t < 1;
    }
    Apply(pose);
}

void CameraBrain::Apply(const CameraPose& pose) {
    GetTransform().SetPositionAndRotation(pose.Position, pose.Rotation);
    if (Camera* camera = GetSceneObject().GetComponent<Camera>()) {
        camera->SetFieldOfView(pose.FieldOfView);
    }
}

} // namespace vanta
