/*
 * Defines a log sink; LogManager runs its Init before adding it and its Uninit before removing it.
 */
#pragma once
#include "sdk/logging/LogLevel.h"

#include <string>

namespace korvane::tessel::logging {

class ILogHandler {
public:
    virtual ~ILogHandler() = default;
    virtual void Init() = 0;
    virtual void Uninit() = 0;
    virtual void Log(const std::string& tag, LogLevel logLevel, const std::string& message) = 0;
};

} // namespace korvane::tessel::logging
