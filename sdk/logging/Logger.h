/*
 * Gives a logger class static log calls that end in LogManager. The level-specific calls choose a
 * level, the format variants build the text first, and both lead to Log, which takes the tag from
 * the single instance of the class. Working through an instance lets a class override GenerateTag
 * and keeps the generated tag between calls.
 */
#pragma once
// A static logger per class: `class NetLogger : public Logger<NetLogger> {};` then
// `NetLogger::LogInfo("...")` logs under the tag "Net", the class name cut before "Logger".
#include "sdk/logging/LogManager.h"
#include "sdk/utils/TypeDescriptor.h"

#include "platform/core/CompositeFormat.h"
#include "platform/core/Errors.h"

#include <string>
#include <string_view>

namespace korvane::tessel::logging {

template <typename TLoggerType> class Logger {
public:
    virtual ~Logger() = default;

    // Generated once, on first use.
    const std::string& Tag() {
        if (_cachedTag.empty()) {
            _cachedTag = GenerateTag();
        }
        return _cachedTag;
    }

    // The tag is fetched before LogManager looks for handlers, so a class name without "Logger"
    // raises its error at the first log call, even when no handler is registered.
    static void Log(LogLevel logLevel, const std::string& message) {
        auto& instance = Instance();
        LogManager::Instance().Log(instance.Tag(), logLevel, message);
    }

    template <typename... Values>
    static void LogFormat(LogLevel logLevel, std::string_view format, const Values&... values) {
        // The text is formatted up front, so this work is done even when no handler is registered.
        Log(logLevel, vanta::Format(format, values...));
    }

    static void LogDebug(const std::string& message) { Log(LogLevel::Debug, message); }
    static void LogInfo(const std::string& message) { Log(LogLevel::Info, message); }
    static void LogWarning(const std::string& message) { Log(LogLevel::Warning, message); }
    static void LogError(const std::string& message) { Log(LogLevel::Error, message); }
    static void LogException(const std::string& message) { Log(LogLevel::Exception, message); }

    template <typename... Values>
    static void LogDebugFormat(std::string_view format, const Values&... values) {
        LogFormat(LogLevel::Debug, format, values...);
    }
    template <typename... Values>
    static void LogInfoFormat(std::string_view format, const Values&... values) {
        LogFormat(LogLevel::Info, format, values...);
    }
    template <typename... Values>
    static void LogWarningFormat(std::string_view format, const Values&... values) {
        LogFormat(LogLevel::Warning, format, values...);
    }
    template <typename... Values>
    static void LogErrorFormat(std::string_view format, const Values&... values) {
        LogFormat(LogLevel::Error, format, values...);
    }
    template <typename... Values>
    static void LogExceptionFormat(std::string_view format, const Values&... values) {
        LogFormat(LogLevel::Exception, format, values...);
    }

protected:
    // One instance per logger class, built on the first call. TLoggerType must derive from
    // Logger<TLoggerType> and be default-constructible from here.
    static TLoggerType& Instance() {
        static TLoggerType instance;
        return instance;
    }

    virtual std::string GenerateTag() {
        const std::string name = utils::TypeOf<TLoggerType>().Name;
        // Finds the first "Logger": "NetworkLogger" is cut at 7 and gives "Network", while
        // "HttpLoggerLogger" is cut at 4 and gives "Http".
        auto cut = name.find("Logger");
        if (cut == std::string::npos) {
            // No tag is cached in this case, so later log calls throw again.
            throw vanta::ArgumentOutOfRangeError("length", "The logger class name " + name +
                                                               " does not contain \"Logger\".");
        }
        return name.substr(0, cut);
    }

private:
    std::string _cachedTag;
};

} // namespace korvane::tessel::logging
