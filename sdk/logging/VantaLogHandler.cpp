#include "sdk/logging/VantaLogHandler.h"

#include "sdk/logging/VantaLogger.h"

#include "platform/core/CompositeFormat.h"

namespace korvane::tessel::logging {

VantaLogHandler::~VantaLogHandler() {
    // The subscribed lambda captures this, so the subscription must not outlive the handler. After
    // Uninit this does nothing.
    Unsubscribe();
}

void VantaLogHandler::Init() {
    Subscribe();
}

void VantaLogHandler::Uninit() {
    Unsubscribe();
}

void VantaLogHandler::Subscribe() {
    if (!_subscription) {
        _subscription = vanta::ConsoleLog::LogMessageReceived().Subscribe(
            [this](const std::string& message, const vanta::StackTrace& stackTrace, vanta::LogType type) {
                HandleVantaLog(message, stackTrace, type);
            });
    }
}

void VantaLogHandler::Unsubscribe() {
    if (_subscription) {
        vanta::ConsoleLog::LogMessageReceived().Unsubscribe(*_subscription);
        _subscription.reset();
    }
}

void VantaLogHandler::HandleVantaLog(const std::string& logString, const vanta::StackTrace& stackTrace,
                                     vanta::LogType type) {
    LogLevel level = TypeToLevel(type);
    std::string text = logString;
    if (level >= _stacktraceLogLevel) {
        text += '\n';
        text += stackTrace.ToString();
    }
    _lastVantaLog = text;
    VantaLogger::Log(level, text);
}

void VantaLogHandler::Log(const std::string& tag, LogLevel logLevel, const std::string& message) {
    if (_lastVantaLog && message == *_lastVantaLog) {
        // The note serves once; the same text logged again later is written out.
        _lastVantaLog.reset();
        return;
    }
    // Off the console's event while writing, so our own line is not captured again.
    bool wasSubscribed = _subscription.has_value();
    Unsubscribe();
    // Restores the subscription on each way out, exceptions included, but only if there was one:
    // logging before Init does not start the capture.
    struct Resubscribe {
        VantaLogHandler& handler;
        bool active;
        ~Resubscribe() {
            if (active) {
                handler.Subscribe();
            }
        }
    } resubscribe{*this, wasSubscribed};

    std::string text = vanta::Format("[{0}] [{1}]: {2}", logging::ToString(logLevel), tag, message);
    switch (LevelToType(logLevel)) {
    case vanta::LogType::Warning:
        vanta::ConsoleLog::LogWarning(text);
        break;
    case vanta::LogType::Error:
    case vanta::LogType::Exception:
        vanta::ConsoleLog::LogError(text);
        break;
    default:
        vanta::ConsoleLog::Log(text);
        break;
    }
}

vanta::LogType VantaLogHandler::LevelToType(LogLevel level) {
    switch (level) {
    case LogLevel::Warning:
        return vanta::LogType::Warning;
    case LogLevel::Error:
        return vanta::LogType::Error;
    case LogLevel::Exception:
        return vanta::LogType::Exception;
    default:
        return vanta::LogType::Log;
    }
}

// Not an exact inverse of LevelToType: Assert becomes Error here, and Error maps back to
// LogType::Error.
LogLevel VantaLogHandler::TypeToLevel(vanta::LogType type) {
    switch (type) {
    case vanta::LogType::Error:
    case vanta::LogType::Assert:
        return LogLevel::Error;
    case vanta::LogType::Warning:
        return LogLevel::Warning;
    case vanta::LogType::Log:
        return LogLevel::Debug;
    case vanta::LogType::Exception:
        return LogLevel::Exception;
    }
    return LogLevel::Undefined;
}

} // namespace korvane::tessel::logging
