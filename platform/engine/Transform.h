#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the world
// placement derived from the chain of parents. Euler angles are degrees applied about z,
// then x, then y, all about world axes (Quaternion::Euler).
#include "Component.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace vanta {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) {
        _localPosition = position;
        Changed();
    }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation) {
        _localRotation = rotation;
        Changed();
    }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) {
        _localScale = scale;
        Changed();
    }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) {
        _localRotation = Quaternion::Euler(degrees);
        Changed();
    }

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    // The product of the scales up the chain (exact without rotated non-uniform scales).
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);

    // Hierarchy, kept by the scene objects.
    Transform* Parent() const;
    // worldPositionStays keeps the world placement; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root() const;
    int ChildCount() const;
    Transform& GetChild(int index) const;
    // A descendant by a "/"-separated path of names (see ObjectPath.h), or nullptr.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;

    // A number no earlier change had, taken whenever a local value changes: what is derived
    // from the placement holds while the stamps up to the root stay.
    std::uint64_t ChangeStamp() const { return _changeStamp; }
    // A watched transform moves WatchedChanges on whenever its local values change, so that a
    // cache of a few placements (the still colliders') is checked with one number a frame.
    void SetWatched(bool watched) { _watched = watched; }
    bool Watched() const { return _watched; }
    static std::uint64_t WatchedChanges() { return _watchedChanges; }

private:
    void Changed() {
        _changeStamp = ++_lastChange;
        if (_watched) {
            ++_watchedChanges;
        }
    }
    static inline std::uint64_t _lastChange = 0;
    static inline std::uint64_t _watchedChanges = 0;
    std::uint64_t _changeStamp = 0;
    bool _watched = false;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
};

} // namespace vanta
