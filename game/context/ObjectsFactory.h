#pragma once
// Creates objects and scene objects within the current scene's context: what it makes gets its
// marked components registered and its IInjected components injected from the scene's container.
#include "game/context/IExtraData.h"
#include "game/context/IInjected.h"
#include "platform/core/ConsoleLog.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SceneTemplate.h"

#include <any>
#include <functional>
#include <memory>
#include <type_traits>

class ObjectsFactory {
public:
    // Extra data for each component being injected.
    using ExtraDataProvider = std::function<IExtraDataPtr(vanta::Component&)>;

    ObjectsFactory(std::shared_ptr<vanta::DiContainer> rootContainer,
                   std::shared_ptr<vanta::DiContainer> container);

    // Resolves T from the scene's container with extraData as the request's extra data (an
    // IExtraDataPtr in the std::any). A failure is logged as an exception entry and rethrown.
    template <typename T> std::shared_ptr<T> CreateNewInstance(const IExtraDataPtr& extraData) {
        try {
            return _container->Resolve<T>(std::any(extraData));
        } catch (...) {
            vanta::ConsoleLog::LogException(std::current_exception());
            throw;
        }
    }

    // Instantiates the template under parent (keeping its local placement) or at the top of the
    // scene, then registers and injects its components. A null template is an ArgumentNullError.
    vanta::SceneObject& CreateNewSceneObjectInstance(const vanta::TemplateRef& original,
                                                     vanta::Transform* parent,
                                                     const ExtraDataProvider& extraData);
    vanta::SceneObject& CreateNewSceneObjectInstance(const vanta::TemplateRef& original,
                                                     vanta::Vector3 position, vanta::Quaternion rotation,
                                                     vanta::Transform* parent,
                                                     const ExtraDataProvider& extraData);
    // The new object's component of type T, or nullptr.
    template <typename T>
    T* CreateNewSceneObjectInstance(const vanta::TemplateRef& original, vanta::Transform* parent,
                                    const ExtraDataProvider& extraData) {
        return CreateNewSceneObjectInstance(original, parent, extraData).template GetComponent<T>();
    }
    template <typename T>
    T* CreateNewSceneObjectInstance(const vanta::TemplateRef& original, vanta::Vector3 position,
                                    vanta::Quaternion rotation, vanta::Transform* parent,
                                    const ExtraDataProvider& extraData) {
        return CreateNewSceneObjectInstance(original, position, rotation, parent, extraData)
            .template GetComponent<T>();
    }

    template <typename T> T& AddComponent(vanta::SceneObject& go, const IExtraDataPtr& extraData) {
        static_assert(std::is_base_of_v<IInjected, T>,
                      "AddComponent injects the new component, so it must be IInjected");
        T& component = go.AddComponent<T>();
        AddToContainer(component);
        InjectToComponent(component, extraData);
        return component;
    }

    // Registers every component of go and its descendants (inactive ones too) that is marked,
    // then injects the IInjected ones in ascending InjectionOrder.
    void InjectToComponents(vanta::SceneObject& go, const ExtraDataProvider& extraData);
    // Registers a component of a marked class under its own class, in the root container when
    // the mark says global, else in the scene's container; other components are left alone.
    void AddToContainer(vanta::Component& component);
    // Throws InvalidOperationError when the component is not IInjected.
    void InjectToComponent(vanta::Component& component, const IExtraDataPtr& extraData);

    // Sorts by ascending InjectionOrder; the order among equal values is not to be relied on.
    static std::vector<IInjected*> InjectionSequence(const std::vector<vanta::Component*>& components);

private:
    std::shared_ptr<vanta::DiContainer> _container;
    std::shared_ptr<vanta::DiContainer> _rootContainer;
};
