#pragma once
// Splits events into JSON-array messages of at most a given number of UTF-8 bytes, producing each
// message only when asked for it. An event larger than the limit travels alone.
#include "sdk/analytics/IAnalyticsEvent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane::tessel::analyticssystem {

class AnalyticsBatchMessages {
public:
    struct Message {
        std::string Data;
        std::int32_t EventCount = 0;
    };

    // The events must outlive this object.
    AnalyticsBatchMessages(const std::vector<IAnalyticsEventPtr>& events, std::int32_t limit);

    // The next message; nullopt after the last one. Serialisation errors are raised from here.
    std::optional<Message> Next();

private:
    const std::vector<IAnalyticsEventPtr>& _events;
    std::int32_t _limit;
    std::size_t _next = 0;
    // The first event of the next message, already serialised when it did not fit the last one.
    std::optional<std::string> _carried;
};

} // namespace korvane::tessel::analyticssystem
