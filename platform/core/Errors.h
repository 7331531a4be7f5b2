#pragma once
// The error kinds every layer throws. Messages are kept exactly as the thrower gives them, and
// each error keeps the stack where it was made, which is where it was thrown.
#include "StackTrace.h"

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace vanta {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message);
    std::string Message() const { return what(); }
    // Where the error was made.
    const StackTrace& Trace() const { return _trace; }

protected:
    // For the errors that are a flow's way to stop rather than a fault: no stack is kept.
    struct WithoutTrace {};
    Error(const std::string& message, WithoutTrace) : std::runtime_error(message) {}

private:
    StackTrace _trace;
};

class InvalidOperationError : public Error {
public:
    explicit InvalidOperationError(
        const std::string& message = "Operation is not valid due to the current state of the object.")
        : Error(message) {}
};

class NotSupportedError : public Error {
public:
    explicit NotSupportedError(const std::string& message = "Specified method is not supported.")
        : Error(message) {}
};

class ArgumentError : public Error {
public:
    explicit ArgumentError(const std::string& message, std::string paramName = {})
        : Error(message), _paramName(std::move(paramName)) {}
    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

class ArgumentNullError : public ArgumentError {
public:
    explicit ArgumentNullError(std::string paramName, const std::string& message = "Value cannot be null.")
        : ArgumentError(message, std::move(paramName)) {}
};

class ArgumentOutOfRangeError : public ArgumentError {
public:
    explicit ArgumentOutOfRangeError(
        std::string paramName,
        const std::string& message = "Specified argument was out of the range of valid values.")
        : ArgumentError(message, std::move(paramName)) {}
};

class KeyNotFoundError : public Error {
public:
    explicit KeyNotFoundError(const std::string& message = "The given key was not present in the dictionary.")
        : Error(message) {}
};

class IndexOutOfRangeError : public Error {
public:
    explicit IndexOutOfRangeError(const std::string& message = "Index was outside the bounds of the array.")
        : Error(message) {}
};

class NullReferenceError : public Error {
public:
    explicit NullReferenceError(
        const std::string& message = "Object reference not set to an instance of an object.")
        : Error(message) {}
};

class ObjectDisposedError : public InvalidOperationError {
public:
    explicit ObjectDisposedError(std::string objectName,
                                 const std::string& message = "Cannot access a disposed object.")
        : InvalidOperationError(message), _objectName(std::move(objectName)) {}
    const std::string& ObjectName() const { return _objectName; }

private:
    std::string _objectName;
};

// Cancellation is how a flow stops, thrown often and never forwarded: it keeps no stack.
class OperationCanceledError : public Error {
public:
    explicit OperationCanceledError(const std::string& message = "The operation was canceled.")
        : Error(message, WithoutTrace{}) {}
};

class TaskCanceledError : public OperationCanceledError {
public:
    explicit TaskCanceledError(const std::string& message = "A task was canceled.")
        : OperationCanceledError(message) {}
};

class TimeoutError : public Error {
public:
    explicit TimeoutError(const std::string& message = "The operation has timed out.") : Error(message) {}
};

class FormatError : public Error {
public:
    explicit FormatError(const std::string& message = "Input string was not in a correct format.")
        : Error(message) {}
};

class InvalidCastError : public Error {
public:
    explicit InvalidCastError(const std::string& message = "Specified cast is not valid.") : Error(message) {}
};

class IOError : public Error {
public:
    explicit IOError(const std::string& message) : Error(message) {}
};

// Holds the inner errors in the order they were given.
// An error the game cannot go on after. The engine's guards log every other error that escapes
// a component, a continuation or a completion and go on; this one they let through, so it ends
// the frame loop and reaches whoever runs the engine, which writes the crash report.
// Its crash report shows the stack where it was made: by the time the frame loop's owner
// catches it, the frames that led to it are gone.
class FatalError : public Error {
public:
    explicit FatalError(const std::string& message) : Error(message) {}
};

// Whether the captured error is a FatalError.
inline bool IsFatal(const std::exception_ptr& error) {
    if (!error) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const FatalError&) {
        return true;
    } catch (...) {
        return false;
    }
}

class AggregateError : public Error {
public:
    explicit AggregateError(std::vector<std::exception_ptr> inner,
                            const std::string& message = "One or more errors occurred.")
        : Error(message), _inner(std::move(inner)) {}
    const std::vector<std::exception_ptr>& InnerErrors() const { return _inner; }

private:
    std::vector<std::exception_ptr> _inner;
};

// The message of any captured error, for logs.
inline std::string ErrorMessage(const std::exception_ptr& error) {
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace vanta
