/*
 * Each contact callback passes its argument straight to the matching event, so a listener can
 * react without being a component on the collider's object. The owner link is separate from the
 * events: nothing here subscribes the owner, so code that wants the contacts adds its own
 * listeners. GetComponentFromOwner lets code holding the helper reach the owner's components.
 */
#pragma once
// Re-raises the contact callbacks of a collider's object as events, for an owner elsewhere in
// the scene.
#include "platform/core/Event.h"
#include "platform/core/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

#include <tuple>

class ColliderHelper : public vanta::Component {
public:
    vanta::SceneObject* Owner() const { return _owner.Get(); }

    // The owner's component of type T, or nullptr (also when there is no owner).
    template <typename T> T* GetComponentFromOwner() const {
        // The handle is read once into a pointer, so the null test and the lookup use the same
        // result.
        vanta::SceneObject* owner = _owner.Get();
        return owner ? owner->GetComponent<T>() : nullptr;
    }

    vanta::Event<vanta::Collision&> OnCollisionEnterEvent;
    vanta::Event<vanta::Collision&> OnCollisionExitEvent;
    vanta::Event<vanta::Collision&> OnCollisionStayEvent;
    vanta::Event<vanta::Collider&> OnTriggerEnterEvent;
    vanta::Event<vanta::Collider&> OnTriggerExitEvent;
    vanta::Event<vanta::Collider&> OnTriggerStayEvent;

    void OnCollisionEnter(vanta::Collision& collision) override { OnCollisionEnterEvent.Invoke(collision); }
    void OnCollisionExit(vanta::Collision& collision) override { OnCollisionExitEvent.Invoke(collision); }
    void OnCollisionStay(vanta::Collision& collision) override { OnCollisionStayEvent.Invoke(collision); }
    void OnTriggerEnter(vanta::Collider& other) override { OnTriggerEnterEvent.Invoke(other); }
    void OnTriggerExit(vanta::Collider& other) override { OnTriggerExitEvent.Invoke(other); }
    void OnTriggerStay(vanta::Collider& other) override { OnTriggerStayEvent.Invoke(other); }

private:
    // No method here assigns it; it is exposed by name through Fields.
    vanta::Handle<vanta::SceneObject> _owner;

public:
    static constexpr auto Fields = std::tuple{vanta::Field("_owner", &ColliderHelper::_owner)};
};
