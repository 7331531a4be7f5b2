/*
 * Offers kept log records by reference, so callers see later changes to the list, and an event for
 * new records.
 */
#pragma once
#include "sdk/logging/LogRecord.h"

#include "platform/core/Event.h"

#include <list>

namespace korvane::tessel::logging {

class ILogRecordsProvider {
public:
    virtual ~ILogRecordsProvider() = default;
    // Oldest first.
    virtual const std::list<LogRecord>& LogRecords() const = 0;
    virtual vanta::Event<const LogRecord&>& OnLogReceived() = 0;
};

} // namespace korvane::tessel::logging
