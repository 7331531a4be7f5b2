#pragma once
// Bridges the engine's console log both ways: messages logged through the manager are written
// to the console, and messages the console logs come into the manager through VantaLogger. A
// message that came from the console is not written back to it.
#include "sdk/logging/ILogHandler.h"

#include "platform/core/ConsoleLog.h"

#include <optional>
#include <string>

namespace korvane::tessel::logging {

class VantaLogHandler : public ILogHandler {
public:
    // Console messages at or above `stacktraceLogLevel` carry their stack trace on.
    explicit VantaLogHandler(LogLevel stacktraceLogLevel = LogLevel::Debug)
        : _stacktraceLogLevel(stacktraceLogLevel) {}
    ~VantaLogHandler() override;
    VantaLogHandler(const VantaLogHandler&) = delete;
    VantaLogHandler& operator=(const VantaLogHandler&) = delete;

    void Init() override;
    void Uninit() override;
    void Log(const std::string& tag, LogLevel logLevel, const std::string& message) override;

    static vanta::LogType LevelToType(LogLevel level);
    static LogLevel TypeToLevel(vanta::LogType type);

protected:
    virtual void HandleVantaLog(const std::string& logString, const vanta::StackTrace& stackTrace,
                                vanta::LogType type);

private:
    void Subscribe();
    void Unsubscribe();

    // Empty when no console message is on its way round; an empty message is a message too.
    std::optional<std::string> _lastVantaLog;
    LogLevel _stacktraceLogLevel;
    std::optional<vanta::SubscriptionId> _subscription;
};

} // namespace korvane::tessel::logging
