#pragma once
// A behaviour attached to a scene object. The engine calls the virtuals below in a fixed order:
// Awake once when the object is first active, OnEnable/OnDisable as it becomes active and
// enabled or stops being so, Start once before its first Update, Update and LateUpdate each
// frame while active and enabled, OnDestroy when removed (only if it was woken).
#include "Object.h"

#include <cstdint>
#include <string>

namespace vanta {

class SceneObject;
class Transform;
// Defined by the physics; the contact callbacks only pass them on.
class Collider;
class Collision;
// The platform has no 2D physics: these two are declared, never defined, and nothing raises the
// 2D callbacks below. They stand so that components written for 2D contacts build and load.
class Collider2D;
class Collision2D;

class Component : public Object {
public:
    ~Component() override;
    const std::string& Name() const override;
    SceneObject& GetSceneObject() const { return *_owner; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    // Immediate-mode GUI, after late updates.
    virtual void OnGUI();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(Collision& collision) {}
    virtual void OnCollisionStay(Collision& collision) {}
    virtual void OnCollisionExit(Collision& collision) {}
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerStay2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
    virtual void OnCollisionEnter2D(Collision2D& collision) {}
    virtual void OnCollisionStay2D(Collision2D& collision) {}
    virtual void OnCollisionExit2D(Collision2D& collision) {}
    // true when the application loses focus, false when it comes back.
    virtual void OnApplicationPause(bool paused) {}

    bool IsAwake() const { return _awake; }
    bool HasStarted() const { return _started; }
    bool IsDestroyRequested() const { return _destroyRequested; }

private:
    friend class SceneObject;
    friend class Engine;
    friend class TreeBuilder;
    // The per-frame callbacks a type leaves empty: the base ones mark themselves when first
    // called, and the frame stops calling them.
    enum : std::uint8_t { EmptyUpdate = 1, EmptyLateUpdate = 2, EmptyGui = 4 };
    void MarkEmpty(std::uint8_t callback);
    std::uint8_t _emptyCallbacks = 0;
    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _awake = false;
    bool _enableCalled = false;
    bool _started = false;
    bool _destroyRequested = false;
};

} // namespace vanta
