/*
 * Begin records where each target stands, and Apply places the targets between those starts and
 * their poses. Begin must come first, and the list it is given must outlive its use, since only
 * its address is kept.
 */
#include "PosePlayback.h"

#include "platform/engine/SceneObject.h"

namespace vanta {

void PosePlayback::Begin(const std::vector<AnimatorPose>& poses) {
    _poses = &poses;
    _starts.clear();
    for (const AnimatorPose& pose : poses) {
        Transform* target = pose.Target.Get();
        if (target && pose.Active) {
            target->GetSceneObject().SetActive(*pose.Active);
        }
        // A missing target still gets an entry, which keeps _starts in step with the poses by
        // index.
        _starts.push_back(
            target ? Start{target->LocalPosition(), target->LocalEulerAngles(), target->LocalScale()}
                   : Start{});
    }
}

void PosePlayback::Apply(float t) const {
    if (!_poses) {
        return;
    }
    for (std::size_t i = 0; i < _poses->size() && i < _starts.size(); ++i) {
        const AnimatorPose& pose = (*_poses)[i];
        Transform* target = pose.Target.Get();
        if (!target) {
            continue;
        }
        const Start& from = _starts[i];
        if (pose.Position) {
            // Measured from the recorded start and not from the present position, so repeated
            // calls do not add up: from 2 to 10, t 0.25 gives 4.
            target->SetLocalPosition(Vector3::Lerp(from.Position, *pose.Position, t));
        }
        if (pose.Rotation) {
            target->SetLocalRotation(
                Quaternion::Slerp(Quaternion::Euler(from.Rotation), Quaternion::Euler(*pose.Rotation), t));
        }
        if (pose.Scale) {
            target->SetLocalScale(Vector3::Lerp(from.Scale, *pose.Scale, t));
        }
    }
}

} // namespace vanta
