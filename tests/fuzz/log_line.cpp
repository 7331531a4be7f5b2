// A log line read back into a record: any text either fails with a format error or gives a
// record whose own line reads back to the same record. A line is read as local time and written
// as UTC, so the zone is UTC here; the message keeps the line's own line feed, so the written
// line ends in one more.
#include "sdk/logging/LogRecord.h"

#include "platform/core/Errors.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string_view>

using korvane::tessel::logging::LogRecord;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool utc = [] {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        return true;
    }();
    (void)utc;
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    LogRecord record;
    try {
        record = LogRecord(line);
    } catch (const vanta::FormatError&) {
        return 0;
    }
    const LogRecord again(record.ToString());
    if (again.Time != record.Time || again.Tag != record.Tag || again.Level != record.Level ||
        again.Message != record.Message + "\n") {
        std::abort();
    }
    return 0;
}
