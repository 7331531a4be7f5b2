/*
 * Delivers statistics events in one of two ways, chosen by `_resendOfflineEvents`. When it is off,
 * SendEvent hands the event straight to the analytics manager and keeps nothing. When it is on,
 * the event is completed, turned into text, appended to `_queue` and written to Prefs, and the
 * coroutine TryResendEvents later sends the front entry and removes it on success. `_queue` is
 * loaded once in the constructor and each later change rewrites the stored text. The flags in
 * `_loopState` link the loop with the destructor, which waits briefly for a running send before it
 * cancels.
 */
#include "game/services/StatsEventSender.h"

#include "game/services/StaticConfigs.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/DateTime.h"
#include "platform/engine/Application.h"
#include "platform/net/WebRequestDriver.h"
#include "platform/store/Prefs.h"
#include "sdk/analytics/AnalyticsConstants.h"
#include "sdk/http/VantaHttpConnection.h"
#include "sdk/tasks/ZeloTaskAwaiter.h"
#include "sdk/tasks/ZeloTasksUtilities.h"
#include "sdk/utils/DateTimeExtensions.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

using namespace korvane::tessel;
using analyticssystem::AnalyticsConstants;
using analyticssystem::ValidatedAnalyticsEvent;
using zelotasks::IZeloTaskPtr;
using zelotasks::ZeloTasksUtilities;

namespace {

// The wait when the queue is empty and also when the device is offline, so a new event or a
// returning network is noticed within about 300 ms.
constexpr int EmptyQueuePollMilliseconds = 300;
// Added to the next-entry pause, so a failed entry is tried again after 60000 + 100 = 60100 ms.
constexpr int FailedSendPauseMilliseconds = 60000;
constexpr int NextEntryMilliseconds = 100;
constexpr std::chrono::milliseconds FinishSendTimeout{1000};

// Set afresh by the analytics manager on every resend.
bool IsRequiredParameter(const std::string& key) {
    return key == AnalyticsConstants::ProjectKey || key == AnalyticsConstants::BuildVersionKey ||
           key == AnalyticsConstants::EnvironmentKey;
}

// Throws when the text is not JSON, a member is missing or a value is not a string, so one bad
// entry rejects the whole text. ReadQueue catches this.
SavedStatsEvents ParseQueue(const std::string& text) {
    const nlohmann::json document = nlohmann::json::parse(text);
    SavedStatsEvents queue;
    for (const auto& event : document.at("Events")) {
        StatEntry entry;
        for (const auto& parameter : event.at("StatParamEntries")) {
            entry.StatParamEntries.push_back({parameter.at("key").get<std::string>(),
                                              parameter.at("date").get<std::string>(),
                                              parameter.at("postfix").get<std::string>()});
        }
        queue.Events.push_back(std::move(entry));
    }
    return queue;
}

} // namespace

StatsEventSender::StatsEventSender(std::vector<analyticssystem::CommonEventParameter> commonParameters,
                                   const vexil::IVexilManagerPtr&,
                                   const vanta::CancellationToken& resendCancellationToken, Options options)
    : _httpSender(options.HttpSender ? std::move(options.HttpSender)
                                     : std::make_shared<network::VantaHttpConnection>()),
      _resendOfflineEvents(options.ResendOfflineEvents),
      _resendLoopSource(vanta::CancellationTokenSource::CreateLinked({resendCancellationToken})) {
    _config = std::make_shared<const analyticssystem::AnalyticsConfig>(
        AnalyticsConstants::StatsSendEndpointProd(), StaticConfigs::StatProjectId,
        AnalyticsConstants::GetEnvironmentByRuntimePlatform(vanta::Application::Platform()),
        vanta::Application::Version(), /*zeroCodeIsSuccess=*/false, MaxBatchMessageLength);
    auto backend = std::make_shared<analyticssystem::ZeloAnalyticsBackend>(_config, _httpSender);
    _analiticsManager = std::make_shared<analyticssystem::AnalyticsManager>(_config, backend);
    // The manager holds these steps from here on; StoreForSending runs the same list when an event
    // is stored instead of sent.
    for (auto& step : commonParameters) {
        _analiticsManager->CommonEventParameters().push_back(std::move(step));
    }
    vanta::ConsoleLog::Log("Init StatsEventSender");
    // Filled before the loop starts, so events left from an earlier run stand ahead of new ones.
    for (auto& entry : ReadQueue().Events) {
        // Made before the entry is moved into the queue; afterwards there would be no parameters
        // left to serialise.
        std::string json = EntryToJson(entry);
        _queue.push_back({std::move(entry), std::move(json)});
    }
    if (_resendOfflineEvents) {
        // The loop runs on the linked token, so either the caller's token or the destructor ends
        // it.
        ZeloTasksUtilities::RethrowError(TryResendEvents(_resendLoopSource->Token()), true);
    }
}

StatsEventSender::~StatsEventSender() {
    // A loop woken by what follows sees that the sender is gone and stops.
    _loopState->SenderAlive = false;
    // Must come before the cancellations below, which would end the very request it waits for. The
    // members still exist here, so a loop resumed by the wait can still remove its entry from the
    // queue.
    FinishSendInFlight();
    _resendLoopSource->Cancel();
    _httpSender->CancelAllRequests();
}

void StatsEventSender::FinishSendInFlight() {
    // The server may hold the event being resent already: without its answer the entry would stay
    // and go out a second time at the next start. So the game's end waits a little for it.
    const auto deadline = std::chrono::steady_clock::now() + FinishSendTimeout;
    // Returns at once when nothing is in flight and blocks for about 1000 ms at most. If the time
    // runs out, the entry stays stored.
    while (_loopState->SendInFlight && std::chrono::steady_clock::now() < deadline) {
        // This thread is blocked here, so the answer has to be pumped by hand for the loop to go
        // on and clear the flag.
        vanta::WebRequestDriver::Current().Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void StatsEventSender::SendEvent(const std::shared_ptr<ValidatedAnalyticsEvent>& analyticsEvent) {
    // Added before the event is stored, so a queued event also carries this value when it goes out
    // much later.
    analyticsEvent->AddStringParameter("user_status", "online",
                                       ValidatedAnalyticsEvent::Rules::StringPostfixTypeLimit::Pd8, false);
    if (_resendOfflineEvents) {
        StoreForSending(analyticsEvent);
        return;
    }
    // A failed send is neither logged nor retried.
    _analiticsManager->SendEvent(analyticsEvent)->Fail([](const std::exception_ptr&) {});
}

void StatsEventSender::StoreForSending(const std::shared_ptr<ValidatedAnalyticsEvent>& event) {
    // The event is stored complete, as the manager would send it, before any attempt: so it is
    // neither lost when the game ends before the send, nor overtaken by a later event.
    try {
        event->SetRequiredParamerters(_config->Project(), _config->Environment(), _config->BuildVersion());
        for (const auto& step : _analiticsManager->CommonEventParameters()) {
            step(*event);
        }
    } catch (...) {
        // Invalid for the server as it is: dropped, as the manager would drop it.
        return;
    }
    AddNotSendedEntry(*event);
}

// Values are kept only as text, so a number and a string look alike in the queue; the postfix is
// kept beside each to be handed back at the resend.
void StatsEventSender::AddNotSendedEntry(const analyticssystem::IAnalyticsEvent& analyticsEvent) {
    StatEntry entry;
    for (const auto& parameter : analyticsEvent.EventParameters()) {
        entry.StatParamEntries.push_back({parameter.Key, parameter.Value.ToString(), parameter.Postfix});
    }
    // Each entry rewrites the whole queue, so a device offline for weeks must not grow it forever.
    if (_queue.size() >= MaxStoredEvents) {
        // With 9999 events held, one more still fits; with 10000 it is refused. Refusing the
        // newest leaves the front alone, which may be in flight at this moment.
        vanta::ConsoleLog::LogWarning("The statistics events stored for sending are at their limit of " +
                                      std::to_string(MaxStoredEvents) + "; the newest is dropped");
        return;
    }
    std::string json = EntryToJson(entry);
    _queue.push_back({std::move(entry), std::move(json)});
    WriteQueue();
}

IZeloTaskPtr<> StatsEventSender::TryResendEvents(vanta::CancellationToken cancellationToken) {
    // The coroutine's own share keeps the flags readable after the sender, and with it
    // `_loopState`, is gone.
    const std::shared_ptr<LoopState> state = _loopState;
    while (!cancellationToken.IsCancellationRequested()) {
        int waitMilliseconds = EmptyQueuePollMilliseconds;
        if (!_queue.empty() &&
            vanta::Application::InternetReachability() != vanta::NetworkReachability::NotReachable) {
            // Oldest first, so that the server sees the events in the order they happened.
            const StatEntry entry = _queue.front().Entry;
            // The entry above is a copy, so it outlives any change to the queue during the await
            // and RemoveSent can compare it with the front.
            bool sent = true;
            state->SendInFlight = true;
            try {
                auto sending = _analiticsManager->SendEvent(ResendEvent(entry));
                co_await sending;
            } catch (...) {
                // The entry stays at the front and is tried again after the long pause; later
                // events wait behind it, which keeps the order.
                sent = false;
            }
            state->SendInFlight = false;
            // Removed even while the sender ends: the server has it.
            if (sent) {
                RemoveSent(entry);
            }
            if (!state->SenderAlive) {
                // Everything further on may touch members again, so the loop has to leave once the
                // destructor has begun.
                co_return;
            }
            waitMilliseconds =
                sent ? NextEntryMilliseconds : FailedSendPauseMilliseconds + NextEntryMilliseconds;
        }
        // Takes the token so that a cancel need not sit out a pause of up to 60100 ms.
        auto wait = ZeloTasksUtilities::Delay(waitMilliseconds, cancellationToken);
        co_await wait;
    }
}

// Rebuilds an event from stored text without the three required parameters, which would otherwise
// bring back the values from the time of storing.
std::shared_ptr<analyticssystem::RawAnalitycsEvent> StatsEventSender::ResendEvent(const StatEntry& entry) {
    auto event = std::make_shared<analyticssystem::RawAnalitycsEvent>("Resend");
    for (const auto& parameter : entry.StatParamEntries) {
        if (!IsRequiredParameter(parameter.key)) {
            event->AddEventParameter(parameter.key, parameter.date, parameter.postfix, true);
        }
    }
    return event;
}

// Removes the front only if it still equals the entry that was sent, so an entry already gone does
// not cost its successor. An identical event queued behind it stays, as one call removes one
// entry.
void StatsEventSender::RemoveSent(const StatEntry& entry) {
    if (_queue.empty() || !(_queue.front().Entry == entry)) {
        return;
    }
    _queue.pop_front();
    WriteQueue();
}

SavedStatsEvents StatsEventSender::ReadQueue() {
    if (!vanta::Prefs::HasKey(SAVED_NOTSENDED_STAT_EVENTS_KEY)) {
        return {};
    }
    const std::string text = vanta::Prefs::GetString(SAVED_NOTSENDED_STAT_EVENTS_KEY);
    try {
        return ParseQueue(text);
    } catch (const std::exception& error) {
        const std::string aside =
            std::string(SAVED_NOTSENDED_STAT_EVENTS_KEY) + ".damaged-" +
            std::to_string(utils::DateTimeExtensions::ToUnixTimestamp(vanta::DateTime::UtcNow()));
        // The copy is set before the original is deleted, and one Save covers both. With the key
        // gone, the next read finds an empty queue instead of the same damaged text.
        vanta::Prefs::SetString(aside, text);
        vanta::Prefs::DeleteKey(SAVED_NOTSENDED_STAT_EVENTS_KEY);
        vanta::Prefs::Save();
        vanta::ConsoleLog::LogError("The stored statistics events could not be read and were kept under \"" +
                                    aside + "\": " + error.what());
        return {};
    }
}

std::string StatsEventSender::EntryToJson(const StatEntry& entry) {
    // An explicit array, so an event without parameters is written as [] and not as null.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::array();
    for (const auto& parameter : entry.StatParamEntries) {
        // Three pairs that each begin with a string make an object here, and the ordered type
        // keeps them as key, date, postfix.
        parameters.push_back(
            {{"key", parameter.key}, {"date", parameter.date}, {"postfix", parameter.postfix}});
    }
    // Compact output on one line. Bytes that are not valid UTF-8 are replaced; the default handler
    // would throw and the event could not be stored.
    return nlohmann::ordered_json{{"StatParamEntries", parameters}}.dump(
        -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Joins the cached texts into the shape ParseQueue reads, so the two must change together. An
// empty queue is stored as no key at all.
void StatsEventSender::WriteQueue() {
    if (_queue.empty()) {
        vanta::Prefs::DeleteKey(SAVED_NOTSENDED_STAT_EVENTS_KEY);
    } else {
        // The 16 covers the 13 characters of the wrapper, and each entry adds one for its comma.
        // Entries of 60 and 70 characters reserve 16 + 61 + 71 = 148 for a text of 144.
        std::size_t length = 16;
        for (const auto& queued : _queue) {
            length += queued.Json.size() + 1;
        }
        std::string text;
        text.reserve(length);
        text += R"({"Events":[)";
        for (std::size_t i = 0; i < _queue.size(); ++i) {
            if (i) {
                text += ',';
            }
            text += _queue[i].Json;
        }
        text += "]}";
        vanta::Prefs::SetString(SAVED_NOTSENDED_STAT_EVENTS_KEY, std::move(text));
    }
    vanta::Prefs::Save();
}
