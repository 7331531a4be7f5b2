#pragma once
// What error reports print about an error object: its type's simple name and, for errors that
// recorded one (a carrier's, or the platform's errors' own), the stack trace.
#include <exception>
#include <optional>
#include <string>

namespace korvane::tessel::utils {

// Implemented by errors that keep the stack trace of where they were raised.
class IStackTraceCarrier {
public:
    virtual ~IStackTraceCarrier() = default;
    virtual const std::string& StackTrace() const = 0;
};

class ErrorDetails {
public:
    // The dynamic type's name without namespace or template arguments ("FormatError").
    static std::string TypeName(const std::exception& error);
    // The recorded stack trace; nullopt when the error carries none.
    static std::optional<std::string> StackTrace(const std::exception& error);
};

} // namespace korvane::tessel::utils
