#pragma once
#include "platform/di/DiContainer.h"

// A container module that can also create chosen registrations at once, so that they exist
// before anything asks for them.
class IDiConfigurationModule : public vanta::IConfigurationModule {
public:
    virtual void ForceCreateInstances(vanta::DiContainer& container) = 0;
};
