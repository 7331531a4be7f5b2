#pragma once
// The dependency-injection container: a scope of registrations that creates objects on request,
// with named child scopes that fall back to their parent.
//
// Lifestyles: Transient (a new object per request, owned by the caller), Singleton (one object per
// registration, created in and owned by the container that holds the registration), and
// SingletonPerScope (one object per resolving container, owned by it). Registered instances are
// handed out as they are and are not owned. Disposing a container disposes its children first, then
// calls IDisposable::Dispose on the objects it owns, newest first, and drops every registration.
// Main thread only.
#include "IConfigurationModule.h"
#include "IDisposable.h"
#include "TypeKey.h"
#include "platform/core/Errors.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vanta {

enum class Lifestyle { Transient, Singleton, SingletonPerScope };

class DiContainer;

// What a factory sees while it creates an object.
class ResolveContext {
public:
    ResolveContext(DiContainer& scope, const std::any& extraData) : _scope(scope), _extraData(extraData) {}

    // The container that creates the object: the registration's owner for singletons, else the
    // container that was asked.
    DiContainer& Scope() const { return _scope; }
    std::shared_ptr<DiContainer> ScopePtr() const;
    // Extra data of the request; empty unless the object itself was requested with some.
    const std::any& ExtraData() const { return _extraData; }

    template <typename T> std::shared_ptr<T> Resolve() const;

private:
    DiContainer& _scope;
    const std::any& _extraData;
};

namespace detail {

struct Registration {
    explicit Registration(TypeKey implementation) : Implementation(implementation) {}
    TypeKey Implementation;
    vanta::Lifestyle Lifestyle = vanta::Lifestyle::Transient;
    // Empty for a registered instance.
    std::function<std::shared_ptr<void>(ResolveContext&)> Factory;
    // The registered instance, or the singleton once created.
    std::shared_ptr<void> Instance;
    std::vector<std::function<void(const std::shared_ptr<void>&)>> AfterCreation;
    // Set when the implementation is IDisposable.
    void (*Dispose)(const std::shared_ptr<void>&) = nullptr;
    DiContainer* Owner = nullptr;
};

// Turns a pointer to the implementation into a pointer to the service type it is bound as.
using Caster = std::shared_ptr<void> (*)(const std::shared_ptr<void>&);

template <typename TImplementation, typename TService>
std::shared_ptr<void> CastTo(const std::shared_ptr<void>& implementation) {
    return std::static_pointer_cast<TService>(std::static_pointer_cast<TImplementation>(implementation));
}

inline std::shared_ptr<void> SameObject(const std::shared_ptr<void>& object) {
    return object;
}

struct Binding {
    std::shared_ptr<detail::Registration> Registration;
    Caster Cast;
};

} // namespace detail

// Refines one registration: the service types it answers to, its lifestyle (Transient until told
// otherwise), after-creation actions.
template <typename T> class RegistrationBuilder {
public:
    RegistrationBuilder(DiContainer& container, std::shared_ptr<detail::Registration> registration)
        : _container(container), _registration(std::move(registration)) {}

    // Answer requests for TService. The first As drops the implicit binding to T itself; As<T>
    // brings it back.
    template <typename TService> RegistrationBuilder& As();

    RegistrationBuilder& Singleton() { return WithLifestyle(Lifestyle::Singleton); }
    RegistrationBuilder& SingletonPerScope() { return WithLifestyle(Lifestyle::SingletonPerScope); }
    RegistrationBuilder& WithLifestyle(Lifestyle lifestyle) {
        _registration->Lifestyle = lifestyle;
        return *this;
    }

    // Runs on every new object of this registration before it is handed out.
    RegistrationBuilder& OnCreated(std::function<void(T&)> action) {
        _registration->AfterCreation.push_back(
            [action = std::move(action)](const std::shared_ptr<void>& object) {
                action(*static_cast<T*>(object.get()));
            });
        return *this;
    }

private:
    DiContainer& _container;
    std::shared_ptr<detail::Registration> _registration;
    bool _selfIsImplicit = true;
};

// The registration block handed to a configuration callback or module. Registrations take effect
// at once; a later registration for the same service type replaces the earlier one.
class ContainerBuilder {
public:
    explicit ContainerBuilder(DiContainer& container) : _container(container) {}

    // A type created with a factory that resolves the constructor's parameters from the context.
    template <typename T, typename Factory> RegistrationBuilder<T> Register(Factory factory);

    // A type whose constructor takes std::shared_ptr<Dependencies>... in that order; a parameter of
    // type std::shared_ptr<DiContainer> receives the creating scope.
    template <typename T, typename... Dependencies> RegistrationBuilder<T> Register();

    template <typename T> RegistrationBuilder<T> RegisterInstance(std::shared_ptr<T> instance);

    // For an object whose type is known only at run time: the factory returns a pointer to the
    // complete object (not a base sub-object) of exactly that type, and requests for it get it.
    void RegisterDynamic(const TypeKey& type, Lifestyle lifestyle,
                         std::function<std::shared_ptr<void>(ResolveContext&)> factory);

private:
    template <typename T> RegistrationBuilder<T> Add(std::shared_ptr<detail::Registration> registration);

    DiContainer& _container;
};

class DiContainer : public std::enable_shared_from_this<DiContainer> {
    struct PassKey {};

public:
    static std::shared_ptr<DiContainer> CreateRoot(std::string name = "Root");
    DiContainer(PassKey, std::string name, std::shared_ptr<DiContainer> parent);
    ~DiContainer();
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    const std::string& Name() const { return _name; }
    bool IsDisposed() const { return _disposed; }

    void Configure(const std::function<void(ContainerBuilder&)>& configure);
    void Configure(IConfigurationModule& module);

    // A scope whose requests fall back to this container's registrations.
    std::shared_ptr<DiContainer> CreateChild(std::string name);

    // Throws KeyNotFoundError naming the type when nothing in this container or its ancestors is
    // registered for it, InvalidOperationError on a dependency cycle, ObjectDisposedError after Dispose.
    template <typename T> std::shared_ptr<T> Resolve(const std::any& extraData = {}) {
        return std::static_pointer_cast<T>(Resolve(TypeKey::Of<T>(), extraData));
    }
    std::shared_ptr<void> Resolve(const TypeKey& service, const std::any& extraData = {});

    template <typename T> bool IsRegistered() const { return FindBinding(TypeKey::Of<T>()) != nullptr; }

    // Ends the container; see the file comment. Errors of Dispose calls are collected and rethrown
    // together as an AggregateError after everything was disposed.
    void Dispose();

private:
    template <typename T> friend class RegistrationBuilder;
    friend class ContainerBuilder;

    void Bind(const TypeKey& service, std::shared_ptr<detail::Registration> registration,
              detail::Caster cast);
    void Unbind(const TypeKey& service, const detail::Registration& registration);
    const detail::Binding* FindBinding(const TypeKey& service) const;
    std::shared_ptr<void> Create(detail::Registration& registration, const std::any& extraData);
    void ThrowIfDisposed() const;

    struct OwnedObject {
        std::shared_ptr<void> Object;
        void (*Dispose)(const std::shared_ptr<void>&);
    };

    std::string _name;
    std::shared_ptr<DiContainer> _parent;
    DiContainer* _root;
    bool _disposed = false;
    std::unordered_map<TypeKey, detail::Binding> _bindings;
    std::unordered_map<const detail::Registration*, std::shared_ptr<void>> _scopedObjects;
    std::vector<OwnedObject> _owned;
    std::vector<std::weak_ptr<DiContainer>> _children;
    // Registrations being created, kept on the root so that cycles across scopes are seen too.
    std::vector<const detail::Registration*> _creating;
};

// ---- templates ----

template <typename T> std::shared_ptr<T> ResolveContext::Resolve() const {
    return _scope.Resolve<T>();
}

template <typename T> template <typename TService> RegistrationBuilder<T>& RegistrationBuilder<T>::As() {
    static_assert(std::is_base_of_v<TService, T> || std::is_same_v<TService, T>,
                  "a registration can only be bound as its own type or one of its bases");
    if (_selfIsImplicit) {
        _container.Unbind(TypeKey::Of<T>(), *_registration);
        _selfIsImplicit = false;
    }
    _container.Bind(TypeKey::Of<TService>(), _registration, &detail::CastTo<T, TService>);
    return *this;
}

template <typename T>
RegistrationBuilder<T> ContainerBuilder::Add(std::shared_ptr<detail::Registration> registration) {
    registration->Owner = &_container;
    if constexpr (std::is_base_of_v<IDisposable, T>) {
        registration->Dispose = [](const std::shared_ptr<void>& object) {
            static_cast<T*>(object.get())->Dispose();
        };
    }
    _container.Bind(TypeKey::Of<T>(), registration, &detail::CastTo<T, T>);
    return RegistrationBuilder<T>(_container, std::move(registration));
}

template <typename T, typename Factory> RegistrationBuilder<T> ContainerBuilder::Register(Factory factory) {
    static_assert(std::is_convertible_v<std::invoke_result_t<Factory&, ResolveContext&>, std::shared_ptr<T>>,
                  "the factory must return std::shared_ptr<T> from a ResolveContext&");
    auto registration = std::make_shared<detail::Registration>(TypeKey::Of<T>());
    registration->Factory = [factory = std::move(factory)](ResolveContext& context) -> std::shared_ptr<void> {
        std::shared_ptr<T> object = factory(context);
        if (!object) {
            throw NullReferenceError("The factory of '" + TypeKey::Of<T>().Name() + "' returned nothing");
        }
        return object;
    };
    return Add<T>(std::move(registration));
}

namespace detail {
template <typename Dependency> std::shared_ptr<Dependency> ConstructorArgument(ResolveContext& context) {
    if constexpr (std::is_same_v<Dependency, DiContainer>) {
        return context.ScopePtr();
    } else {
        return context.Resolve<Dependency>();
    }
}
} // namespace detail

template <typename T, typename... Dependencies> RegistrationBuilder<T> ContainerBuilder::Register() {
    return Register<T>([](ResolveContext& context) {
        return std::make_shared<T>(detail::ConstructorArgument<Dependencies>(context)...);
    });
}

template <typename T> RegistrationBuilder<T> ContainerBuilder::RegisterInstance(std::shared_ptr<T> instance) {
    if (!instance) {
        throw ArgumentNullError("instance");
    }
    auto registration = std::make_shared<detail::Registration>(TypeKey::Of<T>());
    registration->Instance = std::move(instance);
    return Add<T>(std::move(registration));
}

} // namespace vanta
