#pragma once
// Keeps the newest records within a budget of estimated bytes (LogRecord::Size), dropping
// the oldest first, and offers them as one text.
#include "sdk/logging/ILogHandler.h"
#include "sdk/logging/ILogRecordsProvider.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace korvane::tessel::logging {

class MemoryLogHandler : public ILogHandler, public ILogRecordsProvider {
public:
    explicit MemoryLogHandler(std::int32_t maxSize = 1048576) : _maxSize(maxSize) {}

    void Init() override {}
    void Uninit() override {}
    // Listeners see each new record before the budget is enforced; a record larger than the
    // whole budget is therefore seen and then dropped.
    void Log(const std::string& tag, LogLevel logLevel, const std::string& message) override;

    const std::list<LogRecord>& LogRecords() const override { return _logRecords; }
    vanta::Event<const LogRecord&>& OnLogReceived() override { return _onLogReceived; }

    // Every record's line followed by an empty line.
    std::string GetFullLogTxt() const;
    std::vector<std::uint8_t> GetFullLog() const;

    std::int32_t CurrentSize = 0;

private:
    void TrimToBudget();

    std::int32_t _maxSize;
    std::list<LogRecord> _logRecords;
    vanta::Event<const LogRecord&> _onLogReceived;
};

} // namespace korvane::tessel::logging
