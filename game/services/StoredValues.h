#pragma once
#include "platform/core/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>

// The session and registration values the services keep in the store. A value that cannot be
// read is copied under "<key>.damaged" (a later different one under "<key>.damaged.2", ...),
// logged as a warning and read as absent, so whatever is written in its place never overwrites
// it unread.
class StoredValues {
public:
    StoredValues() = delete;

    // Decimal Unix seconds (UTC) as text; nothing when absent or unreadable.
    static std::optional<vanta::DateTime> ReadTime(const std::string& key);
    static void WriteTime(const std::string& key, const vanta::DateTime& time);
    // An integer value from minimum to maximum; nothing when absent or unreadable.
    static std::optional<std::int64_t> ReadInt(const std::string& key, std::int64_t minimum,
                                               std::int64_t maximum);
};
