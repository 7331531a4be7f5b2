/*
 * Builds a LogEntry from loose arguments and passes it to the manager, whose task is returned as
 * it is. The error and crash forms first turn the exception into text with GetLogFromException,
 * then go through the typed Send overloads. No state is kept here. The text is built before the
 * manager is called, so a null exception throws at the call itself and no task comes back.
 */
#pragma once
// Short forms for sending a plain text, an error or a crash through a manager.
#include "sdk/vexil/IVexilManager.h"
#include "sdk/vexil/VexilConsts.h"

#include <exception>
#include <string>

namespace korvane::tessel::vexil {

class VexilManagerExtensions {
public:
    static zelotasks::IZeloTaskPtr<> Send(IVexilManager& vexil, const std::string& log) {
        return vexil.Send(LogEntry(log));
    }
    // The pointer is taken by value and moved into the entry, so the caller's own copy stays
    // usable.
    static zelotasks::IZeloTaskPtr<> Send(IVexilManager& vexil, const std::string& log,
                                          LogParametersPtr args) {
        return vexil.Send(LogEntry(log, std::move(args)));
    }
    // Without the constraint a string literal as third argument would match Map exactly and win
    // over the std::string overload, which needs a conversion.
    template <LogParameterMap Map>
    static zelotasks::IZeloTaskPtr<> Send(IVexilManager& vexil, const std::string& log, const Map& args) {
        return vexil.Send(LogEntry(log, args));
    }
    // The type comes first, then the text. Both are plain strings, so swapped arguments still
    // compile and file the entry under the wrong type.
    static zelotasks::IZeloTaskPtr<> Send(IVexilManager& vexil, const std::string& logType,
                                          const std::string& log) {
        return vexil.Send(LogEntry(logType, log));
    }
    static zelotasks::IZeloTaskPtr<> Send(IVexilManager& vexil, const std::string& logType,
                                          const std::string& log, LogParametersPtr args) {
        return vexil.Send(LogEntry(logType, log, std::move(args)));
    }
    template <LogParameterMap Map>
    static zelotasks::IZeloTaskPtr<> Send(IVexilManager& vexil, const std::string& logType,
                                          const std::string& log, const Map& args) {
        return vexil.Send(LogEntry(logType, log, args));
    }

    // A missing error raises NullReferenceError.
    static zelotasks::IZeloTaskPtr<> SendException(IVexilManager& vexil,
                                                   const std::exception_ptr& exception) {
        return Send(vexil, std::string(VexilConsts::ExceptionLogType), GetLogFromException(exception));
    }
    static zelotasks::IZeloTaskPtr<> SendException(IVexilManager& vexil, const std::exception_ptr& exception,
                                                   LogParametersPtr args) {
        return Send(vexil, std::string(VexilConsts::ExceptionLogType), GetLogFromException(exception),
                    std::move(args));
    }
    template <LogParameterMap Map>
    static zelotasks::IZeloTaskPtr<> SendException(IVexilManager& vexil, const std::exception_ptr& exception,
                                                   const Map& args) {
        return Send(vexil, std::string(VexilConsts::ExceptionLogType), GetLogFromException(exception), args);
    }
    // Yields the same text as SendException for the same error; only the log type tells the two
    // apart.
    static zelotasks::IZeloTaskPtr<> SendCrash(IVexilManager& vexil, const std::exception_ptr& exception) {
        return Send(vexil, std::string(VexilConsts::CrashLogType), GetLogFromException(exception));
    }
    static zelotasks::IZeloTaskPtr<> SendCrash(IVexilManager& vexil, const std::exception_ptr& exception,
                                               LogParametersPtr args) {
        return Send(vexil, std::string(VexilConsts::CrashLogType), GetLogFromException(exception),
                    std::move(args));
    }
    // The crash report service sends through this overload: its list of string pairs is deduced as
    // Map.
    template <LogParameterMap Map>
    static zelotasks::IZeloTaskPtr<> SendCrash(IVexilManager& vexil, const std::exception_ptr& exception,
                                               const Map& args) {
        return Send(vexil, std::string(VexilConsts::CrashLogType), GetLogFromException(exception), args);
    }

    // "<type name>: <message> " then a line feed and the stack trace, or "\nStackTrace is null".
    static std::string GetLogFromException(const std::exception_ptr& error);
};

} // namespace korvane::tessel::vexil
