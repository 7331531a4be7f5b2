#pragma once
#include "game/context/IDiConfigurationModule.h"

// The start-up registrations of the root container, in start-up order; all singletons, the
// models loading themselves when first requested.
class InitDiConfigurationModule final : public IDiConfigurationModule {
public:
    void Configure(vanta::ContainerBuilder& builder) override;
    void ForceCreateInstances(vanta::DiContainer& container) override;
};
