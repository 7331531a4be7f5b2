#pragma once
// A message as a log responsible hands it on to the handlers.
#include "sdk/logging/LogLevel.h"

#include <string>

namespace korvane::tessel::logging {

struct Log {
    bool DoLog = false;
    std::string Tag;
    logging::LogLevel LogLevel = logging::LogLevel::Undefined;
    std::string Message;

    static Log None() { return {}; }
};

} // namespace korvane::tessel::logging
