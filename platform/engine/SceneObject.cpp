/*
 * Keeps an object's components, active flag and path to its scene. Scene and activity are worked
 * out by walking the parents, and engine callbacks wait until _live is set.
 */
#include "SceneObject.h"

#include "Engine.h"
#include "Scene.h"

namespace vanta {

SceneObject::SceneObject(Key, Engine& engine, std::string name) : _engine(&engine), _name(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    _transform = transform.get();
    Attach(std::move(transform));
}

SceneObject::~SceneObject() {
    // Children go before the components they may point at.
    _children.clear();
    // Left to the destructor's own member order, _components would go first, being declared after
    // _children.
    _components.clear();
}

Scene& SceneObject::GetScene() const {
    const SceneObject* root = this;
    while (root->_parent) {
        root = root->_parent;
    }
    if (!root->_scene) {
        throw InvalidOperationError("The object '" + _name + "' is not in a scene.");
    }
    return *root->_scene;
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* at = this; at; at = at->_parent) {
        if (!at->_activeSelf) {
            return false;
        }
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    // Must be read before the flag flips, because the engine is handed the earlier state.
    bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    if (_live) {
        _engine->OnActiveChanged(*this, wasActive);
    }
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->_owner = this;
    ++_engine->_structureVersion;
    Component& added = *component;
    // A component added to an object awaiting destruction shares its mark, so lookups skip it.
    if (_destroyRequested) {
        added._destroyRequested = true;
    }
    _components.push_back(std::move(component));
    if (_live) {
        _engine->Activate(added);
    }
}

} // namespace vanta
