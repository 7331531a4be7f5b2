#pragma once
// A failure to write or read JSON. The message is the composite format filled with the values;
// without values it is taken as it is.
#include "platform/core/CompositeFormat.h"
#include "platform/core/Errors.h"

#include <exception>
#include <string>

namespace korvane::tessel::serialization {

class SerializationException : public vanta::Error {
public:
    explicit SerializationException(const std::string& message) : vanta::Error(message) {}
    template <typename... Values>
    requires(sizeof...(Values) > 0)
        SerializationException(const std::string& message, const Values&... values)
        : vanta::Error(vanta::Format(message, values...)) {}
    SerializationException(std::exception_ptr inner, const std::string& message)
        : vanta::Error(message), _inner(std::move(inner)) {}
    template <typename... Values>
    requires(sizeof...(Values) > 0)
        SerializationException(std::exception_ptr inner, const std::string& message, const Values&... values)
        : vanta::Error(vanta::Format(message, values...)), _inner(std::move(inner)) {}

    const std::exception_ptr& InnerException() const { return _inner; }

private:
    std::exception_ptr _inner;
};

} // namespace korvane::tessel::serialization
