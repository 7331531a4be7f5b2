/*
 * Derives world placement from the local position, rotation and scale by walking up the chain of
 * parents on each call; no world value is stored. World setters go the other way: they bring the
 * value into the parent's space, store it as the local one and take a new change stamp. Hierarchy
 * edits move the owning pointer of the scene object between child lists, so references to the
 * object hold throughout.
 */
#include "Transform.h"

#include "Engine.h"
#include "ObjectPath.h"
#include "SceneObject.h"

#include <algorithm>
#include <sstream>

namespace vanta {

namespace {
// A divisor axis closer to zero than 1e-12 gives 0 instead of infinity or NaN: (6, 5, 1) by (2, 0,
// 4) is (3, 0, 0.25).
Vector3 Divide(Vector3 a, Vector3 b) {
    auto safe = [](float x, float y) { return std::fabs(y) < 1e-12f ? 0.0f : x / y; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
} // namespace

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 position) {
    const Transform* parent = Parent();
    _localPosition = parent ? parent->InverseTransformPoint(position) : position;
    Changed();
}

Quaternion Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    const Transform* parent = Parent();
    // World rotation is parent * local, so the parent's inverse must stand on the left; quaternion
    // products do not commute.
    _localRotation = parent ? parent->Rotation().Inverse() * rotation : rotation;
    Changed();
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? Vector3::Scale(parent->LossyScale(), _localScale) : _localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotation, then offset: with position (10, 0, 0), scale 2 and no rotation, (1, 0,
    // 0) becomes (12, 0, 0).
    Vector3 inParent = _localPosition + _localRotation * Vector3::Scale(_localScale, local);
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* parent = Parent();
    Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    // Undoes TransformPoint in reverse order, after the ancestors have been undone from the root
    // down: (12 - 10) / 2 = 1.
    return Divide(_localRotation.Inverse() * (inParent - _localPosition), _localScale);
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    // TransformDirection only rotates, so the object's own scale does not stretch the step.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion delta = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        _localRotation = _localRotation * delta;
        Changed();
    } else {
        // The delta on the left turns about world axes; on the right, as above, about the object's
        // own.
        SetRotation(delta * Rotation());
    }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    Quaternion delta = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        _localRotation = _localRotation * delta;
        Changed();
    } else {
        SetRotation(delta * Rotation());
    }
}

Transform* Transform::Parent() const {
    SceneObject* parent = GetSceneObject().Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SceneObject& self = GetSceneObject();
    SceneObject* newParent = parent ? &parent->GetSceneObject() : nullptr;
    if (newParent == self._parent) {
        return;
    }
    // A cycle would make each walk up the parents endless.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        throw InvalidOperationError("Cannot make '" + self.Name() + "' a child of its own descendant.");
    }
    // Read before detaching, since all of these depend on the old parent or scene.
    Vector3 position = Position();
    Quaternion rotation = Rotation();
    Vector3 scale = LossyScale();
    bool wasActive = self.ActiveInHierarchy();
    Scene& scene = self.GetScene();
    Engine& engine = self.GetEngine();
    auto owned = engine.Detach(self);
    if (newParent) {
        owned->_parent = newParent;
        newParent->_children.push_back(std::move(owned));
        engine.Reordered();
    } else {
        engine.AttachRoot(scene, std::move(owned));
    }
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        // Local scale is what the new parent's scale leaves over: world 6 under a parent of 2
        // gives 3.
        _localScale = parent ? Divide(scale, parent->LossyScale()) : scale;
        Changed();
    }
    // The new parent may be inactive where the old one was not, or the reverse, so the engine gets
    // the earlier state to compare.
    if (self._live) {
        engine.OnActiveChanged(self, wasActive);
    }
}

Transform& Transform::Root() const {
    const Transform* at = this;
    while (Transform* parent = at->Parent()) {
        at = parent;
    }
    return const_cast<Transform&>(*at);
}

int Transform::ChildCount() const {
    return static_cast<int>(GetSceneObject().Children().size());
}

Transform& Transform::GetChild(int index) const {
    const auto& children = GetSceneObject().Children();
    if (index < 0 || index >= static_cast<int>(children.size())) {
        throw IndexOutOfRangeError("Transform child index " + std::to_string(index) + " is out of bounds.");
    }
    return children[static_cast<std::size_t>(index)]->GetTransform();
}

Transform* Transform::Find(const std::string& path) const {
    SceneObject* found = FindAtPath(GetSceneObject().Children(), path, Reach::Everything);
    return found ? &found->GetTransform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    const SceneObject& self = GetSceneObject();
    const auto& siblings = self.Parent() ? self.Parent()->Children() : self.GetScene().RootObjects();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &self) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    SceneObject& self = GetSceneObject();
    auto& siblings = self.Parent() ? self.Parent()->_children : self.GetScene()._roots;
    int from = GetSiblingIndex();
    // Out-of-range indexes go to the nearest end, which SetAsLastSibling relies on.
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) {
        return;
    }
    GetSceneObject().GetEngine().Reordered();
    // Ownership is taken out first, because erasing a filled slot would destroy the object. The
    // target counts in the final list: moving A to 2 in A B C D gives B C A D.
    auto owned = std::move(siblings[static_cast<std::size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(owned));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

// A transform counts as a child of itself, which SetParent's check allows for.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at; at = at->Parent()) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace vanta
