/*
 * Gives the level for a tag, with a separate query to tell whether the tag has one.
 */
#pragma once
#include "sdk/logging/LogLevel.h"

#include <string>

namespace korvane::tessel::logging {

class ILogLevelsProvider {
public:
    virtual ~ILogLevelsProvider() = default;
    virtual LogLevel GetLogLevel(const std::string& tag) const = 0;
    virtual bool HasLogLevel(const std::string& tag) const = 0;
};

} // namespace korvane::tessel::logging
