/*
 * Sends each log message to an output stream and then to the subscribers of one shared event. The
 * public logging calls end in the three-argument Write; they differ in the stack trace they bring.
 * Plain logs carry an empty trace, warnings and errors capture one, and exceptions prefer the
 * trace stored when the error was made.
 */
#include "ConsoleLog.h"

#include "Errors.h"

#include <iostream>
#include <typeinfo>

namespace vanta {

namespace {
// Not owned: a stream given to SetOutput must outlive its use here. Null silences the stream,
// while the event is still raised.
std::ostream* output = &std::cerr;
}

const char* LogTypeName(LogType type) {
    switch (type) {
    case LogType::Error:
        return "Error";
    case LogType::Assert:
        return "Assert";
    case LogType::Warning:
        return "Warning";
    case LogType::Log:
        return "Log";
    case LogType::Exception:
        return "Exception";
    }
    return "Log";
}

// A function-local static is built on first use, so subscribing works even during static
// initialization elsewhere.
Event<const std::string&, const StackTrace&, LogType>& ConsoleLog::LogMessageReceived() {
    static Event<const std::string&, const StackTrace&, LogType> event;
    return event;
}

void ConsoleLog::SetOutput(std::ostream* stream) {
    output = stream;
}

void ConsoleLog::Write(LogType type, const std::string& message, const StackTrace& stackTrace) {
    if (output) {
        *output << '[' << LogTypeName(type) << "] " << message << '\n';
        output->flush();
    }
    LogMessageReceived().Invoke(message, stackTrace, type);
}

namespace {

// `skip` is the number of this file's frames above it, which the trace leaves out with its own.
[[gnu::noinline]] void WriteWithStack(LogType type, const std::string& message, std::size_t skip) {
    // The added one stands for this function's own frame. Called from LogError with skip 1, it
    // leaves out two frames; noinline keeps those frames real so the count holds.
    ConsoleLog::Write(type, message, type == LogType::Log ? StackTrace() : StackTrace::Capture(skip + 1));
}

// Where an error was made says more than where it is logged, which is often a guard far from it.
[[gnu::noinline]] void WriteException(const std::exception& error, std::size_t skip) {
    if (const auto* made = dynamic_cast<const Error*>(&error); made && !made->Trace().Empty()) {
        ConsoleLog::Write(LogType::Exception, error.what(), made->Trace());
        return;
    }
    // WriteException adds its own frame to the count, so a trace captured through LogException
    // leaves out three.
    WriteWithStack(LogType::Exception, error.what(), skip + 1);
}

} // namespace

[[gnu::noinline]] void ConsoleLog::Write(LogType type, const std::string& message) {
    WriteWithStack(type, message, 1);
}

void ConsoleLog::Log(const std::string& message) {
    Write(LogType::Log, message, StackTrace());
}
[[gnu::noinline]] void ConsoleLog::LogWarning(const std::string& message) {
    WriteWithStack(LogType::Warning, message, 1);
}
[[gnu::noinline]] void ConsoleLog::LogError(const std::string& message) {
    WriteWithStack(LogType::Error, message, 1);
}

[[gnu::noinline]] void ConsoleLog::LogException(const std::exception& error) {
    WriteException(error, 1);
}

[[gnu::noinline]] void ConsoleLog::LogException(const std::exception_ptr& error) {
    try {
        // Rethrowing is the way to reach the object behind the pointer, which must not be null.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        WriteException(e, 1);
    } catch (...) {
        WriteWithStack(LogType::Exception, "unknown error", 1);
    }
}

} // namespace vanta
