#pragma once
#include "sdk/logging/ILogResponsible.h"

namespace korvane::tessel::logging {

// Hands the message on unchanged, flagged as not to be logged (the manager does not read the flag).
class DefaultLogResponsible : public ILogResponsible {
public:
    logging::Log Log(const std::string& tag, LogLevel logLevel, const std::string& message) override {
        return {false, tag, logLevel, message};
    }
};

} // namespace korvane::tessel::logging
