/*
 * Sends each log call through Write, which prints to the current stream and then raises the event
 * with the same message. The stream pointer and the event are shared by the whole process.
 */
#include "ConsoleLog.h"

#include "Errors.h"

#include <iostream>
#include <typeinfo>

namespace vanta {

namespace {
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

// The event is built on first use, so a subscriber that runs during static initialization still
// finds it ready.
Event<const std::string&, const std::string&, LogType>& ConsoleLog::LogMessageReceived() {
    static Event<const std::string&, const std::string&, LogType> event;
    return event;
}

// The stream is not owned and must stay alive until another one is set.
void ConsoleLog::SetOutput(std::ostream* stream) {
    output = stream;
}

void ConsoleLog::Write(LogType type, const std::string& message, const std::string& stackTrace) {
    if (output) {
        *output << '[' << LogTypeName(type) << "] " << message << '\n';
        // Flushed before the event is raised, so the line is already out if a handler throws.
        output->flush();
    }
    LogMessageReceived().Invoke(message, stackTrace, type);
}

void ConsoleLog::Log(const std::string& message) {
    Write(LogType::Log, message);
}
void ConsoleLog::LogWarning(const std::string& message) {
    Write(LogType::Warning, message);
}
void ConsoleLog::LogError(const std::string& message) {
    Write(LogType::Error, message);
}

void ConsoleLog::LogException(const std::exception& error) {
    Write(LogType::Exception, error.what());
}

// Rethrowing is how the stored exception's type is recovered; the pointer must not be null.
void ConsoleLog::LogException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        LogException(e);
    } catch (...) {
        Write(LogType::Exception, "unknown error");
    }
}

} // namespace vanta
