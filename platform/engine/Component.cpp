#include "Component.h"

#include "Engine.h"
#include "SceneObject.h"

namespace vanta {

Component::~Component() {
    // Normally OnDisable took it off the engine's lists; one enabled while its object was being
    // torn down is not disabled again.
    if (_enableCalled && _owner) {
        _owner->GetEngine().Unlist(*this);
    }
}

void Component::Update() {
    MarkEmpty(EmptyUpdate);
}

void Component::LateUpdate() {
    MarkEmpty(EmptyLateUpdate);
}

void Component::OnGUI() {
    MarkEmpty(EmptyGui);
}

void Component::MarkEmpty(std::uint8_t callback) {
    _emptyCallbacks |= callback;
    if (_owner) {
        _owner->GetEngine().CallbackFoundEmpty(*this, callback);
    }
}

const std::string& Component::Name() const {
    return _owner->Name();
}

Transform& Component::GetTransform() const {
    return _owner->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    if (!_owner || !_owner->_live) {
        return;
    }
    if (enabled) {
        _owner->GetEngine().Activate(*this);
    } else {
        _owner->GetEngine().Deactivate(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _owner && _owner->ActiveInHierarchy();
}

} // namespace vanta
