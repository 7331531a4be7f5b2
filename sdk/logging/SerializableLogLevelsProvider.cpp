/*
 * Holds a sorted table of log levels by tag and turns it into bytes and back through the JSON
 * serializer. Lookups fall back to Info for a tag without an entry, and HasLogLevel tells such a
 * fallback from a stored Info. Nothing here filters messages; the level is only handed to the
 * caller.
 */
#include "sdk/logging/SerializableLogLevelsProvider.h"

#include "platform/core/CompositeFormat.h"

#include <exception>

namespace korvane::tessel::logging {

using serialization::SerializationException;

LogLevel SerializableLogLevelsProvider::GetLogLevel(const std::string& tag) const {
    auto it = _levels.find(tag);
    // The lookup adds no entry, so asking for an unknown tag does not make HasLogLevel true for
    // it.
    return it != _levels.end() ? it->second : LogLevel::Info;
}

bool SerializableLogLevelsProvider::HasLogLevel(const std::string& tag) const {
    return _levels.contains(tag);
}

void SerializableLogLevelsProvider::SetLogLevel(const std::string& tag, LogLevel level) {
    _levels[tag] = level;
}

std::vector<std::string> SerializableLogLevelsProvider::GetTags() const {
    std::vector<std::string> tags;
    tags.reserve(_levels.size());
    for (const auto& entry : _levels) {
        tags.push_back(entry.first);
    }
    return tags;
}

std::vector<std::uint8_t> SerializableLogLevelsProvider::GetData() const {
    try {
        return _serializer.Serialize(_levels);
    } catch (...) {
        throw SerializationException(std::current_exception(), "Serialization failed");
    }
}

void SerializableLogLevelsProvider::SetData(const std::vector<std::uint8_t>& bytes) {
    try {
        // The new table is complete before it is assigned, so a failure while reading the bytes
        // cannot leave a half-filled one.
        _levels = _serializer.Deserialize<std::map<std::string, LogLevel>>(bytes);
    } catch (...) {
        throw SerializationException(std::current_exception(), "Deserialization failed");
    }
}

std::string SerializableLogLevelsProvider::ToString() const {
    std::string text;
    for (const auto& [tag, level] : _levels) {
        text += vanta::Format("TAG: {0,30}, LEVEL: {1,10}\n", tag, logging::ToString(level));
    }
    return text;
}

} // namespace korvane::tessel::logging
