#pragma once
#include "game/context/IExtraData.h"
#include "game/context/InjectionOrder.h"
#include "platform/di/DiContainer.h"

#include <memory>

// A scene component that receives its collaborators from the scene's container right after the
// scene has loaded (or after the factory created it), in ascending InjectionOrder.
class IInjected {
public:
    virtual ~IInjected() = default;
    // Components that need no particular place keep the default.
    virtual ::InjectionOrder InjectionOrder() const { return ::InjectionOrder::DefaultOrder; }
    // extraData may be null.
    virtual void Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope,
                        const IExtraDataPtr& extraData) = 0;
};
