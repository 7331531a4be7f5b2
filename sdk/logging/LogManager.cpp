/*
 * Keeps the registered handlers and passes each message to them in turn, after LogResponsible has
 * had a chance to rewrite it. A handler joins the list only after its Init has returned and leaves
 * it only after its Uninit has. With no handlers, a message is dropped before LogResponsible is
 * asked.
 */
#include "sdk/logging/LogManager.h"

#include <algorithm>

namespace korvane::tessel::logging {

LogManager& LogManager::Instance() {
    static LogManager instance;
    return instance;
}

void LogManager::RegisterLogHandler(const std::shared_ptr<ILogHandler>& handler) {
    if (!handler || std::find(_logHandlers.begin(), _logHandlers.end(), handler) != _logHandlers.end()) {
        return;
    }
    handler->Init();
    _logHandlers.push_back(handler);
}

void LogManager::UnregisterLogHandler(const std::shared_ptr<ILogHandler>& handler) {
    auto it = std::find(_logHandlers.begin(), _logHandlers.end(), handler);
    if (it == _logHandlers.end()) {
        return;
    }
    handler->Uninit();
    // Uninit may have changed the list, so look the handler up again.
    _logHandlers.erase(std::remove(_logHandlers.begin(), _logHandlers.end(), handler), _logHandlers.end());
}

void LogManager::UregisterAll() {
    while (!_logHandlers.empty()) {
        // The copy keeps the handler alive while it is erased. Taking the front anew each time
        // allows for an Uninit that changes the list.
        auto first = _logHandlers.front();
        first->Uninit();
        _logHandlers.erase(std::remove(_logHandlers.begin(), _logHandlers.end(), first), _logHandlers.end());
    }
}

void LogManager::Log(const std::string& tag, LogLevel logLevel, const std::string& message) {
    if (_logHandlers.empty()) {
        return;
    }
    // A handler may register or remove handlers while it logs; the list must not move under us.
    auto handlers = _logHandlers;
    if (!LogResponsible) {
        for (const auto& handler : handlers) {
            handler->Log(tag, logLevel, message);
        }
        return;
    }
    // Asked once per message, so the handlers all receive the same rewritten tag, level and text.
    logging::Log rewritten = LogResponsible->Log(tag, logLevel, message);
    for (const auto& handler : handlers) {
        handler->Log(rewritten.Tag, rewritten.LogLevel, rewritten.Message);
    }
}

} // namespace korvane::tessel::logging
