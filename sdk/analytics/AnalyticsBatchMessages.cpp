/*
 * Packs events into JSON arrays, one message per call, adding events until the next would pass the
 * byte limit. The list position and the text of the event that did not fit are kept between calls,
 * so no event is serialised twice.
 */
#include "sdk/analytics/AnalyticsBatchMessages.h"

#include "platform/core/Errors.h"
#include "sdk/analytics/AnalyticsEventSerializer.h"

namespace korvane::tessel::analyticssystem {

namespace {
constexpr std::size_t ReservedMessageBytes = 64 * 1024;
}

AnalyticsBatchMessages::AnalyticsBatchMessages(const std::vector<IAnalyticsEventPtr>& events,
                                               std::int32_t limit)
    : _events(events), _limit(limit) {}

std::optional<AnalyticsBatchMessages::Message> AnalyticsBatchMessages::Next() {
    Message message;
    message.Data.reserve(ReservedMessageBytes);
    message.Data += '[';
    // Bytes so far plus the "," or "]" that follows the last event.
    std::size_t used = 1;
    // Taken without a size check, since the first event of a message is accepted whatever its
    // length.
    if (_carried) {
        message.Data += *_carried;
        used += _carried->size() + 1;
        message.EventCount = 1;
        _carried.reset();
    }
    const auto limit = static_cast<std::size_t>(_limit);
    while (_next < _events.size()) {
        const auto& evt = _events[_next];
        if (!evt) {
            throw vanta::NullReferenceError("A batch holds a missing event.");
        }
        // Written in place; taken back out only when it does not fit.
        const std::size_t start = message.Data.size();
        if (message.EventCount > 0) {
            message.Data += ',';
        }
        const std::size_t textStart = message.Data.size();
        AnalyticsEventSerializer::AppendEvent(message.Data, *evt);
        ++_next;
        const std::size_t size = message.Data.size() - textStart;
        // With a limit of 20 and events of 8 bytes, used goes from 1 to 10; the second needs 10 +
        // 8 + 1 = 19 and fits, the third 28 and is carried over.
        if (message.EventCount > 0 && used + size + 1 > limit) {
            _carried = message.Data.substr(textStart);
            // Cuts from before the comma, so no trailing separator remains.
            message.Data.resize(start);
            break;
        }
        used += size + 1;
        ++message.EventCount;
    }
    // Reached with an empty list or once all events are sent; a carried event has already made the
    // count 1.
    if (message.EventCount == 0) {
        return std::nullopt;
    }
    message.Data += ']';
    return message;
}

} // namespace korvane::tessel::analyticssystem
