#pragma once
// The analytics client's own errors.
#include "platform/core/Errors.h"

#include <exception>
#include <string>

namespace korvane::tessel::analyticssystem {

class AnalyticsException : public vanta::Error {
public:
    const std::exception_ptr& InnerException() const { return _inner; }

protected:
    // Protected, so code outside the hierarchy has to raise one of the derived types.
    explicit AnalyticsException(const std::string& message, std::exception_ptr inner = nullptr)
        : vanta::Error(message), _inner(std::move(inner)) {}

private:
    // Null when the error wraps nothing, so test it before handing it to std::rethrow_exception,
    // which requires a non-null pointer.
    std::exception_ptr _inner;
};

class AnalyticsEventParameterAlreadyExistsException : public AnalyticsException {
public:
    // `existing` is the text form of the parameter already stored under the key.
    AnalyticsEventParameterAlreadyExistsException(const std::string& key, const std::string& existing)
        : AnalyticsException("Event already has parameter Key:" + key + " and value: " + existing) {}
};

// Raised by the range and length checks of AnalyticsValidationRules.
class AnalyticsEventValidationException : public AnalyticsException {
public:
    explicit AnalyticsEventValidationException(const std::string& message) : AnalyticsException(message) {}
};

class AnalyticsFailedToSendEventException : public AnalyticsException {
public:
    // The inner error is copied and not moved: it is used in both arguments, and their order of
    // evaluation is not fixed.
    AnalyticsFailedToSendEventException(const std::string& message, std::exception_ptr inner)
        : AnalyticsException(message + " " + vanta::ErrorMessage(inner), inner) {}
};

class AnalyticsProjectNameValidationException : public AnalyticsException {
public:
    explicit AnalyticsProjectNameValidationException(const std::string& message)
        : AnalyticsException(message) {}
};

// Raised for names such as "geo_city", which events may not set at all.
class AnalyticsWrongUseReservedParameterNameException : public AnalyticsException {
public:
    explicit AnalyticsWrongUseReservedParameterNameException(const std::string& message)
        : AnalyticsException(message) {}
};

// Raised for names such as "level", which have to be added through their own function.
class AnalyticsWrongUseSpecialParameterNameException : public AnalyticsException {
public:
    explicit AnalyticsWrongUseSpecialParameterNameException(const std::string& message)
        : AnalyticsException(message) {}
};

class UnexpectedServerResponseException : public AnalyticsException {
public:
    explicit UnexpectedServerResponseException(const std::string& message, int statusCode = 0)
        : AnalyticsException(message), _statusCode(statusCode) {}
    // The server's answer; 0 when none came (no connection, no endpoint).
    int StatusCode() const { return _statusCode; }

private:
    int _statusCode;
};

} // namespace korvane::tessel::analyticssystem
