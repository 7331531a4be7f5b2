#pragma once
// The composition root: on the root object of the first scene. Builds the root container at
// start-up, gives every loaded scene a child container and a fresh scene token, registers the
// scene's marked components and injects its IInjected components.
#include "game/context/IDIService.h"
#include "platform/core/Cancellation.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"

#include <memory>
#include <optional>
#include <string>

class DIService final : public vanta::Component, public IDIService {
public:
    std::shared_ptr<::ObjectsFactory> ObjectsFactory() const override { return _objectsFactory; }
    void ChangeContext(const std::string& contextName, std::shared_ptr<IDiConfigurationModule> module,
                       const std::string& sceneName) override;
    void CreateChildContainer(const std::string& containerName,
                              const std::shared_ptr<IDiConfigurationModule>& module) override;
    void DisposeChildContainer() override;

    void Awake() override;
    void OnDestroy() override;

private:
    void SceneManagerOnsceneLoaded(vanta::Scene& scene, vanta::LoadSceneMode mode);

    std::shared_ptr<::ObjectsFactory> _objectsFactory;
    std::shared_ptr<vanta::DiContainer> _container;
    std::shared_ptr<vanta::DiContainer> _childContainer;
    std::shared_ptr<IDiConfigurationModule> _newChildContainerConfigurationModule;
    std::optional<std::string> _newChildContainerName;
    std::unique_ptr<vanta::CancellationTokenSource> _globalToken;
    std::optional<vanta::SubscriptionId> _sceneLoadedSubscription;
};
