#pragma once
// The 2D-physics form of ColliderHelper: the same events with 2D contact arguments. The platform has
// no 2D physics, so nothing raises the 2D contact callbacks and these events never fire today; no
// scene of the game uses the helper. It is kept so that screens written for 2D contacts load.
#include "platform/core/Event.h"
#include "platform/core/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

#include <tuple>

class ColliderHelper2d : public vanta::Component {
public:
    vanta::SceneObject* Owner() const { return _owner.Get(); }

    template <typename T> T* GetComponentFromOwner() const {
        vanta::SceneObject* owner = _owner.Get();
        return owner ? owner->GetComponent<T>() : nullptr;
    }

    vanta::Event<vanta::Collision2D&> OnCollisionEnterEvent;
    vanta::Event<vanta::Collision2D&> OnCollisionExitEvent;
    vanta::Event<vanta::Collision2D&> OnCollisionStayEvent;
    vanta::Event<vanta::Collider2D&> OnTriggerEnterEvent;
    vanta::Event<vanta::Collider2D&> OnTriggerExitEvent;
    vanta::Event<vanta::Collider2D&> OnTriggerStayEvent;

    void OnCollisionEnter2D(vanta::Collision2D& collision) override {
        OnCollisionEnterEvent.Invoke(collision);
    }
    void OnCollisionExit2D(vanta::Collision2D& collision) override { OnCollisionExitEvent.Invoke(collision); }
    void OnCollisionStay2D(vanta::Collision2D& collision) override { OnCollisionStayEvent.Invoke(collision); }
    void OnTriggerEnter2D(vanta::Collider2D& other) override { OnTriggerEnterEvent.Invoke(other); }
    void OnTriggerExit2D(vanta::Collider2D& other) override { OnTriggerExitEvent.Invoke(other); }
    void OnTriggerStay2D(vanta::Collider2D& other) override { OnTriggerStayEvent.Invoke(other); }

private:
    vanta::Handle<vanta::SceneObject> _owner;

public:
    static constexpr auto Fields = std::tuple{vanta::Field("_owner", &ColliderHelper2d::_owner)};
};
