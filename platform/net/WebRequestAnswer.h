#pragma once
// What the network answered one request: kept by a recording, handed back by a replay.
#include "WebRequest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vanta {

struct WebRequestAnswer {
    // The request's place among those the driver sent to the network, from 0.
    std::uint64_t Number = 0;
    WebRequestResult Result = WebRequestResult::ConnectionError;
    long Status = 0;
    std::optional<std::string> Error;
    std::vector<WebRequest::Header> Headers;
    std::string Body;
};

} // namespace vanta
