#include "game/composition/DIService.h"

#include "game/composition/InitDiConfigurationModule.h"
#include "game/context/CancelationTokensHolder.h"
#include "game/context/SceneletEvents.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace {

// The container hands these out without owning them: the scene object owns the component.
template <typename T> std::shared_ptr<T> NotOwned(T& object) {
    // The aliasing constructor with an empty owner gives a non-null pointer that deletes nothing
    // and counts no references. It is valid only while the component lives, and a weak_ptr made
    // from it is expired from the start.
    return std::shared_ptr<T>(std::shared_ptr<T>(), &object);
}

} // namespace

void DIService::Awake() {
    auto& engine = vanta::Engine::Current();
    // The search finds this component too, so two means another one is already running. The
    // duplicate leaves before creating anything, and OnDestroy relies on its container still being
    // null.
    if (engine.FindObjectsOfType<DIService>().size() >= 2) {
        engine.Destroy(GetSceneObject());
        return;
    }
    if (GetSceneObject().Parent() != nullptr) {
        throw vanta::InvalidOperationError("'" + GetSceneObject().Name() +
                                           "' must be the root object in the scene hierarchy");
    }
    engine.DontDestroyOnLoad(GetSceneObject());
    vanta::Application::SetTargetFrameRate(60);
    // Placed on the same persistent object, so the unowned pointer registered below stays valid
    // across scene loads.
    auto& sceneletEvents = GetSceneObject().AddComponent<SceneletEvents>();

    _globalToken = std::make_unique<vanta::CancellationTokenSource>();
    _container = vanta::DiContainer::CreateRoot();
    auto tokensHolder = std::make_shared<CancelationTokensHolder>(_globalToken->Token());
    // These instances go in before the start-up module is applied, so that whatever it creates
    // eagerly can already resolve them.
    _container->Configure([&](vanta::ContainerBuilder& builder) {
        builder.RegisterInstance(tokensHolder);
        builder.RegisterInstance(NotOwned<IDIService>(*this));
        builder.RegisterInstance(NotOwned<ISceneletEvents>(sceneletEvents));
    });

    InitDiConfigurationModule startUp;
    _container->Configure(startUp);
    startUp.ForceCreateInstances(*_container);

    // The first scene is not requested through ChangeContext, so its container name is set here.
    _newChildContainerName = "FirstSceneChildContainer";
    _sceneLoadedSubscription = engine.SceneLoaded() +=
        [this](vanta::Scene& scene, vanta::LoadSceneMode mode) { SceneManagerOnsceneLoaded(scene, mode); };
}

void DIService::OnDestroy() {
    if (_sceneLoadedSubscription && vanta::Installed<vanta::Engine>::Get()) {
        vanta::Engine::Current().SceneLoaded() -= *_sceneLoadedSubscription;
    }
    _sceneLoadedSubscription.reset();
    if (!_container) {
        return;
    }
    std::exception_ptr cancelError;
    try {
        _globalToken->Cancel();
    } catch (...) {
        cancelError = std::current_exception();
    }
    // The application ends here: release the services and models the root container holds.
    _container->Dispose();
    if (cancelError) {
        std::rethrow_exception(cancelError);
    }
}

void DIService::SceneManagerOnsceneLoaded(vanta::Scene&, vanta::LoadSceneMode) {
    vanta::ConsoleLog::Log("Create new context and inject to scene Scenelets");
    CreateChildContainer(_newChildContainerName.value_or(""), _newChildContainerConfigurationModule);
    // Name and module serve one load only; clearing them keeps a later scene from being configured
    // with them again.
    _newChildContainerName.reset();
    _newChildContainerConfigurationModule.reset();

    // Comes before the injection loop, so a component that asks for the scene token in Inject gets
    // the new one, not the cancelled one.
    _container->Resolve<CancelationTokensHolder>()->CreateSceneToken();

    std::vector<vanta::Component*> components;
    for (vanta::Component* component : vanta::Engine::Current().FindObjectsOfType<vanta::Component>(true)) {
        if (!dynamic_cast<vanta::Transform*>(component)) {
            components.push_back(component);
        }
    }
    // The whole scene is registered before the first Inject, so any component may resolve any
    // marked component of its scene.
    auto factory = _objectsFactory;
    for (vanta::Component* component : components) {
        factory->AddToContainer(*component);
    }
    for (IInjected* injected : ObjectsFactory::InjectionSequence(components)) {
        if (!_childContainer) {
            // An Inject changed the context; the rest of this scene has nothing to resolve from.
            return;
        }
        injected->Inject(_childContainer, nullptr);
    }
}

void DIService::ChangeContext(const std::string& contextName, std::shared_ptr<IDiConfigurationModule> module,
                              const std::string& sceneName) {
    vanta::ConsoleLog::Log("DIService name: " + GetSceneObject().Name() + ".ChangeContext(" + contextName +
                           ", module, " + sceneName + ")");
    // Tested before the load is requested, so a refused call leaves no scene change pending. A
    // second call before the next scene has loaded ends here as well.
    if (!_childContainer) {
        throw vanta::NullReferenceError("Child container is NULL");
    }
    // The engine only records the request until the next frame, so asking first changes nothing
    // in effect, except that a scene that cannot be loaded leaves the current context intact.
    vanta::Engine::Current().LoadScene(sceneName);
    DisposeChildContainer();
    _newChildContainerConfigurationModule = std::move(module);
    _newChildContainerName = contextName;
    // By now the child container is disposed, so callbacks on the scene token must not resolve
    // from it.
    _container->Resolve<CancelationTokensHolder>()->SceneTokenCancel();
}

void DIService::CreateChildContainer(const std::string& containerName,
                                     const std::shared_ptr<IDiConfigurationModule>& module) {
    if (_childContainer) {
        throw vanta::InvalidOperationError("Prev. child container not disposed name:" +
                                           _childContainer->Name());
    }
    _childContainer = _container->CreateChild(containerName);
    if (module) {
        _childContainer->Configure(*module);
        module->ForceCreateInstances(*_childContainer);
    }
    // The factory is bound to this pair of containers, so every new child needs a new one; a copy
    // kept from an earlier scene still refers to the old child.
    _objectsFactory = std::make_shared<::ObjectsFactory>(_container, _childContainer);
}

void DIService::DisposeChildContainer() {
    if (!_childContainer) {
        throw vanta::NullReferenceError("Child container is NULL");
    }
    // The member is emptied before disposal starts, so code run by Dispose sees no current child,
    // and a throw from it does not block creating the next one.
    auto child = std::move(_childContainer);
    _childContainer.reset();
    child->Dispose();
}
