#pragma once
// A named node of a scene: active flag, parent and children, a transform and components.
// Objects and components are owned here; everything else keeps a Handle.
#include "Component.h"
#include "Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vanta {

class Scene;
class Engine;

class SceneObject final : public Object {
public:
    // Created through Engine::CreateObject (or the free CreateObject) only.
    struct Key {
    private:
        friend class Engine;
        friend class SceneLoader;
        friend class TreeBuilder;
        Key() = default;
    };
    SceneObject(Key, Engine& engine, std::string name);
    ~SceneObject() override;

    const std::string& Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Transform& GetTransform() const { return *_transform; }
    Engine& GetEngine() const { return *_engine; }
    // The scene this object belongs to (the persistent scene after DontDestroyOnLoad).
    Scene& GetScene() const;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    // Raises OnEnable/OnDisable (and a first Awake) on the affected components.
    void SetActive(bool active);
    bool IsDestroyRequested() const { return _destroyRequested; }

    SceneObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }

    template <typename T, typename... Args> T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    // Lookups leave out components waiting to be destroyed at the end of the frame.
    // The first component of type T (or derived from it) on this object, or nullptr.
    template <typename T> T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get()); match && !component->IsDestroyRequested()) {
                return match;
            }
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        CollectOwn(found);
        return found;
    }
    // This object first, then its descendants depth-first.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        auto found = GetComponentsInChildren<T>(includeInactive);
        return found.empty() ? nullptr : found.front();
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // This object first, then its ancestors towards the root.
    template <typename T> T* GetComponentInParent(bool includeInactive = false) const {
        auto found = GetComponentsInParent<T>(includeInactive);
        return found.empty() ? nullptr : found.front();
    }
    template <typename T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const SceneObject* at = this; at; at = at->_parent) {
            if (includeInactive || at->ActiveInHierarchy()) {
                at->CollectOwn(found);
            }
        }
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Engine;
    friend class SceneLoader;
    friend class TreeBuilder;
    friend class Transform;
    friend class Component;

    template <typename T> void CollectOwn(std::vector<T*>& found) const {
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get()); match && !component->IsDestroyRequested()) {
                found.push_back(match);
            }
        }
    }
    template <typename T> void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return;
        }
        CollectOwn(found);
        for (const auto& child : _children) {
            child->CollectInChildren(found, includeInactive);
        }
    }
    void Attach(std::unique_ptr<Component> component);

    Engine* _engine;
    std::string _name;
    bool _activeSelf = true;
    bool _destroyRequested = false;
    // Set once the object is part of a live scene; until then components are not woken.
    bool _live = false;
    Scene* _scene = nullptr;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Transform* _transform = nullptr;
    // Place in hierarchy order, numbered when the engine's lists are refilled; valid in that epoch.
    std::uint64_t _orderStamp = 0;
    std::uint64_t _stampEpoch = 0;
};

} // namespace vanta
