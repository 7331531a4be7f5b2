#pragma once
// May rewrite a message before the handlers see it.
#include "sdk/logging/Log.h"

namespace korvane::tessel::logging {

class ILogResponsible {
public:
    virtual ~ILogResponsible() = default;
    virtual logging::Log Log(const std::string& tag, LogLevel logLevel, const std::string& message) = 0;
};

} // namespace korvane::tessel::logging
