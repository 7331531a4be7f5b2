#pragma once
// Keeps the console log quiet for a test and hands every message to the test instead; the
// output is restored when the capture ends, whatever the test did.
#include "platform/core/ConsoleLog.h"

#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace vanta::testing {

class LogCapture {
public:
    using Handler = std::function<void(const std::string& message, LogType type)>;

    explicit LogCapture(Handler handler) {
        ConsoleLog::SetOutput(nullptr);
        _subscription = ConsoleLog::LogMessageReceived() +=
            [handler = std::move(handler)](const std::string& message, const StackTrace&, LogType type) {
                handler(message, type);
            };
    }
    ~LogCapture() {
        ConsoleLog::LogMessageReceived() -= _subscription;
        ConsoleLog::SetOutput(&std::cerr);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Nothing kept: the test only wants quiet.
    static Handler Discard() {
        return [](const std::string&, LogType) {};
    }
    // Each message as it was logged.
    static Handler Into(std::vector<std::string>& lines) {
        return [&lines](const std::string& message, LogType) { lines.push_back(message); };
    }
    // Each message as "Kind: message".
    static Handler WithKindInto(std::vector<std::string>& lines) {
        return [&lines](const std::string& message, LogType type) {
            lines.push_back(std::string(LogTypeName(type)) + ": " + message);
        };
    }

private:
    SubscriptionId _subscription{};
};

} // namespace vanta::testing
