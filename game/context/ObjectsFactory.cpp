/*
 * Instantiates templates, then wires up the components found on the new objects. Both creation
 * overloads hand the new object to InjectToComponents, which works in two passes: AddToContainer
 * registers the marked components, then the sorted IInjected ones receive the scene's container.
 * Because of that order, an Inject call can count on the marked components of its own object tree
 * being registered already, whatever their rank.
 */
#include "game/context/ObjectsFactory.h"

#include "game/context/AddToDIContainerAttribute.h"
#include "platform/core/Errors.h"
#include "platform/engine/Engine.h"

#include <algorithm>

// Both parameters have the same type, so swapped arguments still compile: the root container comes
// first, the scene's second, the reverse of the member order.
ObjectsFactory::ObjectsFactory(std::shared_ptr<vanta::DiContainer> rootContainer,
                               std::shared_ptr<vanta::DiContainer> container)
    : _container(std::move(container)), _rootContainer(std::move(rootContainer)) {}

vanta::SceneObject& ObjectsFactory::CreateNewSceneObjectInstance(const vanta::TemplateRef& original,
                                                                 vanta::Transform* parent,
                                                                 const ExtraDataProvider& extraData) {
    // Checked before Instantiate, so a null template throws with nothing added to the scene.
    if (!original) {
        throw vanta::ArgumentNullError("template");
    }
    vanta::SceneObject& created = vanta::Instantiate(*original, parent);
    InjectToComponents(created, extraData);
    return created;
}

vanta::SceneObject& ObjectsFactory::CreateNewSceneObjectInstance(const vanta::TemplateRef& original,
                                                                 vanta::Vector3 position,
                                                                 vanta::Quaternion rotation,
                                                                 vanta::Transform* parent,
                                                                 const ExtraDataProvider& extraData) {
    if (!original) {
        throw vanta::ArgumentNullError("template");
    }
    vanta::SceneObject& created = vanta::Instantiate(*original, position, rotation, parent);
    InjectToComponents(created, extraData);
    return created;
}

void ObjectsFactory::InjectToComponents(vanta::SceneObject& go, const ExtraDataProvider& extraData) {
    auto components = go.GetComponentsInChildren<vanta::Component>(true);
    for (vanta::Component* component : components) {
        AddToContainer(*component);
    }
    // The sequence is built once, after registration; components that an Inject call adds to the
    // tree are not picked up by this loop.
    for (IInjected* injected : InjectionSequence(components)) {
        auto& component = dynamic_cast<vanta::Component&>(*injected);
        InjectToComponent(component, extraData ? extraData(component) : nullptr);
    }
}

void ObjectsFactory::AddToContainer(vanta::Component& component) {
    const auto* mark = dynamic_cast<const IAddToDIContainer*>(&component);
    if (!mark) {
        return;
    }
    auto& target = mark->GlodalContainer() ? *_rootContainer : *_container;
    vanta::TypeKey type(typeid(component));
    // The scene owns the component: the container hands out a non-owning pointer, and only
    // while the component is alive, so nobody is given a destroyed one.
    vanta::Handle<vanta::Component> handle(component);
    // The registration key is the dynamic class, so the stored address must be that of the
    // complete object; with several bases the Component subobject may sit at a different address.
    void* complete = dynamic_cast<void*>(&component);
    target.Configure([&](vanta::ContainerBuilder& builder) {
        builder.RegisterDynamic(
            type, vanta::Lifestyle::Transient, [handle, complete, type](vanta::ResolveContext&) {
                if (!handle.IsAlive()) {
                    throw vanta::ObjectDisposedError(type.Name(),
                                                     "The scene component '" + type.Name() +
                                                         "' registered in the container has been destroyed.");
                }
                // Aliasing an empty shared_ptr gives a non-null pointer without a control block:
                // its copies never delete the component, and use_count stays 0.
                return std::shared_ptr<void>(std::shared_ptr<void>(), complete);
            });
    });
}

void ObjectsFactory::InjectToComponent(vanta::Component& component, const IExtraDataPtr& extraData) {
    auto* injected = dynamic_cast<IInjected*>(&component);
    if (!injected) {
        throw vanta::InvalidOperationError("Unable to cast '" + vanta::ReadableTypeName(typeid(component)) +
                                           "' to IInjected.");
    }
    // The scene's container is passed even when the component itself was registered in the root
    // one.
    injected->Inject(_container, extraData);
}

std::vector<IInjected*> ObjectsFactory::InjectionSequence(const std::vector<vanta::Component*>& components) {
    std::vector<IInjected*> sequence;
    for (vanta::Component* component : components) {
        if (auto* injected = dynamic_cast<IInjected*>(component)) {
            sequence.push_back(injected);
        }
    }
    // Components with orders 0, -5 and 0 come out as -5, 0, 0.
    std::stable_sort(sequence.begin(), sequence.end(), [](IInjected* a, IInjected* b) {
        return static_cast<std::int32_t>(a->InjectionOrder()) <
               static_cast<std::int32_t>(b->InjectionOrder());
    });
    return sequence;
}
