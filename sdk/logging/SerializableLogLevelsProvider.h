#pragma once
// A level per tag, kept as JSON ({"tag": level number}) by whoever stores it. Tags not in the
// table log at Info. Tags enumerate in sorted order.
#include "sdk/logging/ILogLevelsProvider.h"

#include "sdk/serialization/TesselJsonSerializer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace korvane::tessel::logging {

class SerializableLogLevelsProvider : public ILogLevelsProvider {
public:
    SerializableLogLevelsProvider() = default;

    LogLevel GetLogLevel(const std::string& tag) const override;
    bool HasLogLevel(const std::string& tag) const override;
    void SetLogLevel(const std::string& tag, LogLevel level);
    std::vector<std::string> GetTags() const;

    // Indented UTF-8 JSON; failures raise SerializationException "Serialization failed".
    std::vector<std::uint8_t> GetData() const;
    // Replaces the table (JSON null empties it); on a failure, SerializationException
    // "Deserialization failed" and the table is left as it was.
    void SetData(const std::vector<std::uint8_t>& bytes);

    // "TAG: {tag right-aligned in 30}, LEVEL: {level right-aligned in 10}\n" per entry.
    std::string ToString() const;

private:
    std::map<std::string, LogLevel> _levels;
    serialization::TesselJsonSerializer _serializer{true};
};

} // namespace korvane::tessel::logging
