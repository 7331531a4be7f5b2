#pragma once
#include "game/services/BuildSwitches.h"
#include "platform/core/Cancellation.h"
#include "sdk/analytics/AnalyticsConfig.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/RawAnalitycsEvent.h"
#include "sdk/analytics/ValidatedAnalyticsEvent.h"
#include "sdk/analytics/ZeloAnalyticsBackend.h"
#include "sdk/tasks/IZeloTask.h"
#include "sdk/vexil/IVexilManager.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

// One stored parameter of an event in the resend queue.
struct StatParamEntry {
    std::string key;
    // The value's text, whatever its kind.
    std::string date;
    std::string postfix;
    bool operator==(const StatParamEntry&) const = default;
};

// One stored event: all its parameters in the event's order.
struct StatEntry {
    std::vector<StatParamEntry> StatParamEntries;
    bool operator==(const StatEntry&) const = default;
};

// The resend queue, oldest event first.
struct SavedStatsEvents {
    std::vector<StatEntry> Events;
};

struct StatsEventSenderOptions {
    // A VantaHttpConnection when none is given.
    korvane::tessel::analyticssystem::HttpManagerPtr HttpSender;
    bool ResendOfflineEvents = BuildSwitches::ResendOfflineEvents();
};

// Sends the game's statistics events over its own HTTP connection. Failed sends are dropped,
// unless the build resends offline events: then every event is stored first and the resend loop
// sends the stored ones in order, removing each once the server took it.
class StatsEventSender {
public:
    static constexpr const char* SAVED_NOTSENDED_STAT_EVENTS_KEY = "notsendedevents";
    static constexpr std::int32_t MaxBatchMessageLength = 5242880;
    // About a week of one frame-rate event a minute.
    static constexpr std::size_t MaxStoredEvents = 10000;

    using Options = StatsEventSenderOptions;

    StatsEventSender(std::vector<korvane::tessel::analyticssystem::CommonEventParameter> commonParameters,
                     const korvane::tessel::vexil::IVexilManagerPtr& vexilManager,
                     const vanta::CancellationToken& resendCancellationToken, Options options = {});
    // Ends the resend loop and the requests still running.
    ~StatsEventSender();
    StatsEventSender(const StatsEventSender&) = delete;
    StatsEventSender& operator=(const StatsEventSender&) = delete;

    // Fire and forget; marks the event as sent by an online player.
    void SendEvent(
        const std::shared_ptr<korvane::tessel::analyticssystem::ValidatedAnalyticsEvent>& analyticsEvent);
    // Appends the event, with every parameter it has now, to the stored queue.
    void AddNotSendedEntry(const korvane::tessel::analyticssystem::IAnalyticsEvent& analyticsEvent);
    // Sends the stored events one by one while the device is online, until the token is cancelled.
    korvane::tessel::zelotasks::IZeloTaskPtr<> TryResendEvents(vanta::CancellationToken cancellationToken);

    const korvane::tessel::analyticssystem::AnalyticsConfig& Config() const { return *_config; }

    // The stored queue; a text that cannot be read is kept aside under a key of its own, logged,
    // and read as an empty queue.
    static SavedStatsEvents ReadQueue();

private:
    // A stored event with its JSON text, so that a change writes the queue without serialising
    // or parsing what it already held.
    struct QueuedEntry {
        StatEntry Entry;
        std::string Json;
    };

    static std::shared_ptr<korvane::tessel::analyticssystem::RawAnalitycsEvent>
    ResendEvent(const StatEntry& entry);
    static std::string EntryToJson(const StatEntry& entry);
    void WriteQueue();
    void RemoveSent(const StatEntry& entry);
    void FinishSendInFlight();
    void
    StoreForSending(const std::shared_ptr<korvane::tessel::analyticssystem::ValidatedAnalyticsEvent>& event);

    korvane::tessel::analyticssystem::HttpManagerPtr _httpSender;
    korvane::tessel::analyticssystem::AnalyticsConfigPtr _config;
    std::shared_ptr<korvane::tessel::analyticssystem::AnalyticsManager> _analiticsManager;
    bool _resendOfflineEvents;
    // Cancelled with the resend token or when the sender ends, so no loop outlives it.
    std::unique_ptr<vanta::CancellationTokenSource> _resendLoopSource;
    // Shared with the resend loop, which may be woken while the sender ends.
    struct LoopState {
        bool SenderAlive = true;
        bool SendInFlight = false;
    };
    std::shared_ptr<LoopState> _loopState = std::make_shared<LoopState>();
    // The stored queue, read once when the sender starts: it is the only writer of the key.
    std::deque<QueuedEntry> _queue;
};
