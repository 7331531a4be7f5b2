/*
 * Joins the origin of each endpoint setting with the fixed add-log path, asking for the origin
 * again on each call.
 */
#include "sdk/vexil/VexilConsts.h"

#include "platform/net/Endpoints.h"

namespace korvane::tessel::vexil {

std::string VexilConsts::ProductionEndpoint() {
    return vanta::Endpoints::Origin(std::string(ProductionEndpointKey)) + std::string(AddLogPath);
}

std::string VexilConsts::DevelopmentEndpoint() {
    return vanta::Endpoints::Origin(std::string(DevelopmentEndpointKey)) + std::string(AddLogPath);
}

} // namespace korvane::tessel::vexil
