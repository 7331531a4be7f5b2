/*
 * Finds a binding by walking from the asking container up through its parents, then creates or
 * reuses the object as its lifestyle says. Configure fills the bindings through a short-lived
 * ContainerBuilder; Resolve looks one up and leaves new objects to Create, which runs the factory.
 * Factories resolve their dependencies through Resolve again, so creation is recursive, and a
 * stack on the root catches cycles. Singletons and per-scope objects are recorded as they are
 * finished, and Dispose walks that record backwards.
 */
#include "DiContainer.h"

#include <algorithm>

namespace vanta {

std::shared_ptr<DiContainer> ResolveContext::ScopePtr() const {
    return _scope.shared_from_this();
}

std::shared_ptr<DiContainer> DiContainer::CreateRoot(std::string name) {
    return std::make_shared<DiContainer>(PassKey{}, std::move(name), nullptr);
}

// _root reads the member _parent, since the parameter has been moved from by then; this relies on
// _parent being declared before _root.
DiContainer::DiContainer(PassKey, std::string name, std::shared_ptr<DiContainer> parent)
    : _name(std::move(name)), _parent(std::move(parent)), _root(_parent ? _parent->_root : this) {}

DiContainer::~DiContainer() {
    try {
        Dispose();
    } catch (...) {
        // A destructor has nobody to report to; an explicit Dispose would have.
    }
}

void DiContainer::Configure(const std::function<void(ContainerBuilder&)>& configure) {
    ThrowIfDisposed();
    ContainerBuilder builder(*this);
    configure(builder);
}

void DiContainer::Configure(IConfigurationModule& module) {
    ThrowIfDisposed();
    ContainerBuilder builder(*this);
    module.Configure(builder);
}

std::shared_ptr<DiContainer> DiContainer::CreateChild(std::string name) {
    ThrowIfDisposed();
    auto child = std::make_shared<DiContainer>(PassKey{}, std::move(name), shared_from_this());
    // Children are held weakly while each child holds its parent strongly, so there is no
    // ownership cycle and the caller must keep the child alive. Entries of destroyed children are
    // dropped here.
    std::erase_if(_children, [](const auto& weak) { return weak.expired(); });
    _children.push_back(child);
    return child;
}

void ContainerBuilder::RegisterDynamic(const TypeKey& type, Lifestyle lifestyle,
                                       std::function<std::shared_ptr<void>(ResolveContext&)> factory) {
    auto registration = std::make_shared<detail::Registration>(type);
    registration->Lifestyle = lifestyle;
    registration->Owner = &_container;
    registration->Factory = [type, factory = std::move(factory)](ResolveContext& context) {
        auto object = factory(context);
        // A null singleton would look uncreated to Resolve and run the factory again on each
        // request, so null is an error.
        if (!object) {
            throw NullReferenceError("The factory of '" + type.Name() + "' returned nothing");
        }
        return object;
    };
    _container.Bind(type, std::move(registration), &detail::SameObject);
}

void DiContainer::Bind(const TypeKey& service, std::shared_ptr<detail::Registration> registration,
                       detail::Caster cast) {
    _bindings.insert_or_assign(service, detail::Binding{std::move(registration), cast});
}

void DiContainer::Unbind(const TypeKey& service, const detail::Registration& registration) {
    auto it = _bindings.find(service);
    // A newer registration may have taken over this service; an As on the older builder must then
    // leave that binding alone.
    if (it != _bindings.end() && it->second.Registration.get() == &registration) {
        _bindings.erase(it);
    }
}

const detail::Binding* DiContainer::FindBinding(const TypeKey& service) const {
    for (const DiContainer* scope = this; scope; scope = scope->_parent.get()) {
        auto it = scope->_bindings.find(service);
        if (it != scope->_bindings.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

std::shared_ptr<void> DiContainer::Resolve(const TypeKey& service, const std::any& extraData) {
    ThrowIfDisposed();
    const detail::Binding* binding = FindBinding(service);
    if (!binding) {
        throw KeyNotFoundError("No registration for type '" + service.Name() + "' in container '" + _name +
                               "'");
    }
    // Copied, since creating the object may register more and move the binding.
    auto registration = binding->Registration;
    auto cast = binding->Cast;

    // A registered instance: the lifestyle is not looked at and nothing goes into _owned, so
    // Dispose drops it without disposing it.
    if (!registration->Factory) {
        return cast(registration->Instance);
    }
    switch (registration->Lifestyle) {
    case Lifestyle::Transient:
        return cast(Create(*registration, extraData));
    case Lifestyle::Singleton: {
        if (!registration->Instance) {
            // Created in the owner, so its dependencies come from there. If the root registers A
            // needing B and a child rebinds B, a singleton A asked of the child gets the root's B,
            // while a transient A gets the child's.
            DiContainer& owner = *registration->Owner;
            auto object = owner.Create(*registration, extraData);
            registration->Instance = object;
            // Dependencies owned by the same container finished their own Create earlier, so they
            // sit before this object and are disposed after it.
            owner._owned.push_back({object, registration->Dispose});
        }
        return cast(registration->Instance);
    }
    case Lifestyle::SingletonPerScope: {
        auto it = _scopedObjects.find(registration.get());
        if (it == _scopedObjects.end()) {
            auto object = Create(*registration, extraData);
            // The iterator is taken afresh because creating dependencies may have inserted into
            // the map and rehashed it.
            it = _scopedObjects.emplace(registration.get(), object).first;
            _owned.push_back({object, registration->Dispose});
        }
        return cast(it->second);
    }
    }
    throw InvalidOperationError("Unknown lifestyle");
}

std::shared_ptr<void> DiContainer::Create(detail::Registration& registration, const std::any& extraData) {
    auto& creating = _root->_creating;
    // With A needing B and B needing A, the stack is [A, B] when A is asked for again, which gives
    // "A -> B -> A". Entries before the first A are left out of the path.
    if (std::find(creating.begin(), creating.end(), &registration) != creating.end()) {
        std::string path;
        auto first = std::find(creating.begin(), creating.end(), &registration);
        for (auto it = first; it != creating.end(); ++it) {
            path += (*it)->Implementation.Name() + " -> ";
        }
        path += registration.Implementation.Name();
        throw InvalidOperationError("Circular dependency detected: " + path);
    }
    creating.push_back(&registration);
    // Pops on exceptions too; an entry left behind would make the next request for this
    // registration look like a cycle.
    struct Pop {
        std::vector<const detail::Registration*>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{creating};

    ResolveContext context(*this, extraData);
    auto object = registration.Factory(context);
    // The guard stays up here too, so an action that asks for its own type is a cycle, not a second object.
    for (const auto& action : registration.AfterCreation) {
        action(object);
    }
    return object;
}

void DiContainer::ThrowIfDisposed() const {
    if (_disposed) {
        throw ObjectDisposedError(_name, "Cannot access a disposed container '" + _name + "'.");
    }
}

void DiContainer::Dispose() {
    if (_disposed) {
        return;
    }
    // Set before any callback runs, so a nested Dispose returns at once and a Resolve from an
    // object's Dispose throws.
    _disposed = true;
    std::vector<std::exception_ptr> errors;
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        if (auto child = it->lock()) {
            try {
                child->Dispose();
            } catch (...) {
                errors.push_back(std::current_exception());
            }
        }
    }
    _children.clear();
    for (auto it = _owned.rbegin(); it != _owned.rend(); ++it) {
        if (it->Dispose) {
            try {
                it->Dispose(it->Object);
            } catch (...) {
                errors.push_back(std::current_exception());
            }
        }
    }
    // Moved out first so that destructors running now see an empty container.
    auto owned = std::move(_owned);
    auto scoped = std::move(_scopedObjects);
    auto bindings = std::move(_bindings);
    _owned.clear();
    _scopedObjects.clear();
    _bindings.clear();
    for (auto& [key, binding] : bindings) {
        // A RegistrationBuilder may still hold the registration, so clearing the bindings alone
        // could keep the object alive.
        binding.Registration->Instance.reset();
    }
    scoped.clear();
    owned.clear();
    bindings.clear();
    if (!errors.empty()) {
        throw AggregateError(std::move(errors));
    }
}

} // namespace vanta
