/*
 * Keeps log records in memory, tells listeners about each new one and drops old ones to stay
 * within the budget. Log appends the record, notifies, then counts and trims, so during the
 * notification the record is in the list but not yet in CurrentSize.
 */
#include "sdk/logging/MemoryLogHandler.h"

#include "sdk/utils/ActionExtensions.h"

#include "platform/core/DateTime.h"
#include "platform/core/Utf.h"

namespace korvane::tessel::logging {

using korvane::tessel::utils::ActionExtensions;

void MemoryLogHandler::Log(const std::string& tag, LogLevel logLevel, const std::string& message) {
    LogRecord record(vanta::DateTime::Now(), tag, logLevel, message);
    _logRecords.push_back(record);
    try {
        // Listeners get the local copy, so their reference holds even if a nested Log call trims
        // the list.
        ActionExtensions::Dispatch(_onLogReceived, record);
    } catch (...) {
        // A failing listener must not leave the kept record outside the budget.
        CurrentSize += record.Size;
        TrimToBudget();
        throw;
    }
    CurrentSize += record.Size;
    TrimToBudget();
}

void MemoryLogHandler::TrimToBudget() {
    // With a budget of 100 and sizes 40, 40 and 30, the sum of 110 drops the first record and
    // leaves 70.
    while (CurrentSize > _maxSize && !_logRecords.empty()) {
        CurrentSize -= _logRecords.front().Size;
        _logRecords.pop_front();
    }
}

std::string MemoryLogHandler::GetFullLogTxt() const {
    std::string text;
    for (const auto& record : _logRecords) {
        text += record.ToString();
        text += '\n';
    }
    return text;
}

std::vector<std::uint8_t> MemoryLogHandler::GetFullLog() const {
    std::string text = vanta::SanitizeUtf8(GetFullLogTxt());
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

} // namespace korvane::tessel::logging
