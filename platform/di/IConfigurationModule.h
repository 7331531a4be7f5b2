#pragma once

namespace vanta {

class ContainerBuilder;

// A reusable block of registrations, applied with DiContainer::Configure.
class IConfigurationModule {
public:
    virtual ~IConfigurationModule() = default;
    virtual void Configure(ContainerBuilder& builder) = 0;
};

} // namespace vanta
