#pragma once
// The process-wide entry of the SDK's logging: every message goes to every registered handler,
// in registration order, with no level filtering.
#include "sdk/logging/ILogHandler.h"
#include "sdk/logging/ILogResponsible.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane::tessel::logging {

class LogManager {
public:
    static LogManager& Instance();

    LogManager(const LogManager&) = delete;
    LogManager& operator=(const LogManager&) = delete;

    // When set, it may rewrite every message before the handlers see it.
    std::shared_ptr<ILogResponsible> LogResponsible;

    // A handler already registered is left alone; a failing Init() leaves it unregistered.
    void RegisterLogHandler(const std::shared_ptr<ILogHandler>& handler);
    void UnregisterLogHandler(const std::shared_ptr<ILogHandler>& handler);
    void UregisterAll();

    // A handler's error reaches the caller; the handlers after it miss this message.
    void Log(const std::string& tag, LogLevel logLevel, const std::string& message);

    template <typename THandler> std::shared_ptr<THandler> GetHandler() const {
        for (const auto& handler : _logHandlers) {
            if (auto typed = std::dynamic_pointer_cast<THandler>(handler)) {
                return typed;
            }
        }
        return nullptr;
    }

    template <typename THandler> std::uint32_t GetHandlerCount() const {
        std::uint32_t count = 0;
        for (const auto& handler : _logHandlers) {
            if (dynamic_cast<THandler*>(handler.get())) {
                ++count;
            }
        }
        return count;
    }

private:
    LogManager() = default;
    std::vector<std::shared_ptr<ILogHandler>> _logHandlers;
};

} // namespace korvane::tessel::logging
