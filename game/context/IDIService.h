#pragma once
#include "game/context/IDiConfigurationModule.h"
#include "game/context/ObjectsFactory.h"

#include <memory>
#include <string>

// The composition root as the rest of the game reaches it.
class IDIService {
public:
    virtual ~IDIService() = default;
    // The factory of the current scene; null until the first scene has been injected.
    virtual std::shared_ptr<::ObjectsFactory> ObjectsFactory() const = 0;
    // Leaves the current scene and loads sceneName; its container will be named contextName and
    // configured with module (may be null).
    virtual void ChangeContext(const std::string& contextName, std::shared_ptr<IDiConfigurationModule> module,
                               const std::string& sceneName) = 0;
    virtual void CreateChildContainer(const std::string& containerName,
                                      const std::shared_ptr<IDiConfigurationModule>& module) = 0;
    virtual void DisposeChildContainer() = 0;
};
