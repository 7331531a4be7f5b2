#pragma once
// The remote log service's fixed names. Its hosts are settings ("vexil_endpoint",
// "vexil_endpoint_dev"); only the path is fixed here.
#include <string>
#include <string_view>

namespace korvane::tessel::vexil {

struct VexilConsts {
    static constexpr std::string_view AddLogPath = "/addlog";
    static constexpr std::string_view ProductionEndpointKey = "vexil_endpoint";
    static constexpr std::string_view DevelopmentEndpointKey = "vexil_endpoint_dev";
    static constexpr std::string_view ExceptionLogType = "exception";
    static constexpr std::string_view CrashLogType = "crash";

    // The origin of the setting followed by the add-log path; an unset setting gives an address
    // whose requests fail at once without touching the network.
    static std::string ProductionEndpoint();
    static std::string DevelopmentEndpoint();
};

} // namespace korvane::tessel::vexil
