#pragma once
// Base of everything that lives in a scene, and the non-owning handle others keep to it.
#include "platform/core/Errors.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace vanta {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    virtual const std::string& Name() const = 0;
    // Watches this object's lifetime; expires when the object is removed.
    std::weak_ptr<const void> LifeToken() const { return _life; }

private:
    std::shared_ptr<const void> _life = std::make_shared<int>(0);
};

// Knows whether its object still exists. An object stays reachable after Destroy() until the
// end of the frame removes it, then every handle to it reads as empty.
template <typename T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : _object(object) {
        if (object) {
            _life = static_cast<const Object*>(object)->LifeToken();
        }
    }
    Handle(T& object) : Handle(&object) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

    // nullptr once the object is gone.
    T* Get() const { return _life.expired() ? nullptr : _object; }
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T& Checked() const {
        T* object = Get();
        if (!object) {
            throw NullReferenceError("The object of type " + std::string(typeid(T).name()) +
                                     " has been destroyed or was never assigned.");
        }
        return *object;
    }
    T* _object = nullptr;
    std::weak_ptr<const void> _life;
};

} // namespace vanta
