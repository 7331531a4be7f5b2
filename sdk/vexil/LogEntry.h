#pragma once
// One remote log entry: a type, the log text and named text parameters. Copies share the pair
// storage, and a storage handed to a constructor is used as it is.
#include "platform/core/Errors.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvane::tessel::vexil {

using LogParameter = std::pair<std::string, std::string>;
// Fixed-length storage: slots past the entry's count are unused.
using LogParameters = std::vector<LogParameter>;
using LogParametersPtr = std::shared_ptr<LogParameters>;

// Any read-only map of text to text, enumerated in its own order.
template <typename Map>
concept LogParameterMap = requires(const Map& map) {
    { map.size() } -> std::convertible_to<std::size_t>;
    { std::begin(map)->first } -> std::convertible_to<std::string>;
    { std::begin(map)->second } -> std::convertible_to<std::string>;
};

class LogEntry {
public:
    explicit LogEntry(std::string logBody) : Body(std::move(logBody)) {}
    // A missing storage raises NullReferenceError.
    LogEntry(std::string logBody, LogParametersPtr parameters)
        : LogEntry(std::nullopt, std::move(logBody), CheckStorage(parameters), 0) {
        _count = static_cast<std::int32_t>(_parameters->size());
    }
    template <LogParameterMap Map>
    LogEntry(std::string logBody, const Map& parameters)
        : LogEntry(std::nullopt, std::move(logBody), MakeParams(parameters),
                   static_cast<std::int32_t>(parameters.size())) {}

    LogEntry(std::optional<std::string> logType, std::string logBody)
        : Type(std::move(logType)), Body(std::move(logBody)) {}
    LogEntry(std::optional<std::string> logType, std::string logBody, LogParametersPtr parameters)
        : LogEntry(std::move(logType), std::move(logBody), CheckStorage(parameters), 0) {
        _count = static_cast<std::int32_t>(_parameters->size());
    }
    template <LogParameterMap Map>
    LogEntry(std::optional<std::string> logType, std::string logBody, const Map& parameters)
        : LogEntry(std::move(logType), std::move(logBody), MakeParams(parameters),
                   static_cast<std::int32_t>(parameters.size())) {}

    std::optional<std::string> Type;
    std::string Body;

    std::int32_t ParametersCount() const { return _count; }
    // Slots the storage has, used or not.
    std::size_t Capacity() const { return _parameters ? _parameters->size() : 0; }

    // The pair at `index` of the storage; IndexOutOfRangeError outside it.
    const LogParameter& operator[](std::int32_t index) const;
    // The value of the first used pair whose key matches ignoring case.
    std::optional<std::string> Get(const std::string& key) const;
    // Replaces the first matching pair's value (its key keeps its case) or appends the pair,
    // growing the storage by four slots when it is full.
    void Set(const std::string& key, std::string value);

    // The used pairs, in storage order.
    const LogParameter* begin() const { return _parameters ? _parameters->data() : nullptr; }
    const LogParameter* end() const { return begin() + _count; }

private:
    LogEntry(std::optional<std::string> logType, std::string logBody, LogParametersPtr parameters,
             std::int32_t count)
        : Type(std::move(logType)), Body(std::move(logBody)), _parameters(std::move(parameters)),
          _count(count) {}

    static LogParametersPtr CheckStorage(LogParametersPtr parameters) {
        if (!parameters) {
            throw vanta::NullReferenceError();
        }
        return parameters;
    }
    template <LogParameterMap Map> static LogParametersPtr MakeParams(const Map& parameters) {
        auto storage = std::make_shared<LogParameters>();
        storage->reserve(parameters.size());
        for (const auto& [key, value] : parameters) {
            storage->emplace_back(key, value);
        }
        return storage;
    }

    LogParametersPtr _parameters;
    std::int32_t _count = 0;
};

} // namespace korvane::tessel::vexil
