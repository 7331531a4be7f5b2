#pragma once
// The engine's console log. Every message goes to the output stream (standard error by
// default) as one line that starts with its kind, and is raised on LogMessageReceived. Errors,
// warnings and exceptions carry the stack where they were logged, or where an exception was made.
#include "Event.h"
#include "StackTrace.h"

#include <exception>
#include <iosfwd>
#include <string>

namespace vanta {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// "Error", "Assert", "Warning", "Log", "Exception".
const char* LogTypeName(LogType type);

class ConsoleLog {
public:
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void LogException(const std::exception_ptr& error);
    static void LogException(const std::exception& error);
    // With the caller's stack, but for plain messages.
    static void Write(LogType type, const std::string& message);
    static void Write(LogType type, const std::string& message, const StackTrace& stackTrace);

    // (message, stack trace, type), raised on the main thread for every message. A handler that
    // reads the trace's text pays for its names; one that does not pays nothing.
    static Event<const std::string&, const StackTrace&, LogType>& LogMessageReceived();

    // Where lines are written; nullptr silences the output (the event still fires).
    static void SetOutput(std::ostream* output);
};

} // namespace vanta
