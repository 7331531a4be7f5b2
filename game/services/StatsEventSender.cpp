#include "game/services/StatsEventSender.h"

#include "game/services/StaticConfigs.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/core/LogQuote.h"
#include "platform/engine/Application.h"
#include "platform/net/WebRequestDriver.h"
#include "platform/store/Prefs.h"
#include "sdk/analytics/AnalyticsConstants.h"
#include "sdk/analytics/AnalyticsExceptions.h"
#include "sdk/http/VantaHttpConnection.h"
#include "sdk/tasks/ZeloTaskAwaiter.h"
#include "sdk/tasks/ZeloTasksUtilities.h"
#include "sdk/utils/DateTimeExtensions.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace korvane::tessel;
using analyticssystem::AnalyticsConstants;
using analyticssystem::ValidatedAnalyticsEvent;
using zelotasks::IZeloTaskPtr;
using zelotasks::ZeloTasksUtilities;

namespace {

constexpr int EmptyQueuePollMilliseconds = 300;
constexpr int FailedSendPauseMilliseconds = 60000;
constexpr int NextEntryMilliseconds = 100;
constexpr std::chrono::milliseconds FinishSendTimeout{1000};

// The kinds the serializer writes: a text, an integer, an array of either.
nlohmann::ordered_json ValueJson(const analyticssystem::AnalyticsEventValue& value) {
    return std::visit([](const auto& data) { return nlohmann::ordered_json(data); }, value.Data);
}

std::optional<analyticssystem::AnalyticsEventValue> ValueOf(const nlohmann::json& json) {
    if (json.is_string()) {
        return json.get<std::string>();
    }
    if (json.is_number_integer()) {
        return json.get<std::int64_t>();
    }
    if (json.is_array()) {
        if (!json.empty() &&
            std::all_of(json.begin(), json.end(), [](const auto& e) { return e.is_string(); })) {
            return json.get<std::vector<std::string>>();
        }
        if (std::all_of(json.begin(), json.end(), [](const auto& e) { return e.is_number_integer(); })) {
            return json.get<std::vector<std::int64_t>>();
        }
    }
    return std::nullopt;
}

SavedStatsEvents ParseQueue(const std::string& text) {
    const nlohmann::json document = nlohmann::json::parse(text);
    SavedStatsEvents queue;
    for (const auto& event : document.at("Events")) {
        StatEntry entry;
        for (const auto& parameter : event.at("StatParamEntries")) {
            const auto value = parameter.find("value");
            entry.StatParamEntries.push_back({parameter.at("key").get<std::string>(),
                                              parameter.at("date").get<std::string>(),
                                              parameter.at("postfix").get<std::string>(),
                                              value == parameter.end() ? std::nullopt : ValueOf(*value)});
        }
        entry.failures = event.value("failures", 0);
        queue.Events.push_back(std::move(entry));
    }
    return queue;
}

// What the server said of a failed send: its status, or 0 when it said nothing.
int AnsweredStatus(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const analyticssystem::AnalyticsFailedToSendEventException& error) {
        return error.InnerException() ? AnsweredStatus(error.InnerException()) : 0;
    } catch (const analyticssystem::UnexpectedServerResponseException& error) {
        return error.StatusCode();
    } catch (...) {
        return 0;
    }
}

// A stored event read back: its own project, version and environment give way to the current
// ones where they stand, so that it goes out as the live event would have.
class ResentAnalyticsEvent final : public analyticssystem::RawAnalitycsEvent {
public:
    ResentAnalyticsEvent() : RawAnalitycsEvent("Resend") {}
    void SetRequiredParamerters(const std::string& project, const std::string& environment,
                                const std::string& buildVersion) override {
        AddEventParameter(std::string(AnalyticsConstants::ProjectKey), project, "", true);
        AddEventParameter(std::string(AnalyticsConstants::BuildVersionKey), buildVersion,
                          std::string(AnalyticsConstants::DictionaryProject16Postfix), true);
        AddEventParameter(std::string(AnalyticsConstants::EnvironmentKey), environment,
                          std::string(AnalyticsConstants::SPECIALDictionaryProject32Postfix), true);
    }
};

std::string EventType(const StatEntry& entry) {
    for (const auto& parameter : entry.StatParamEntries) {
        if (parameter.key == AnalyticsConstants::TypeKey) {
            return parameter.date;
        }
    }
    return "?";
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
    for (auto& step : commonParameters) {
        _analiticsManager->CommonEventParameters().push_back(std::move(step));
    }
    vanta::ConsoleLog::Log("Init StatsEventSender");
    for (auto& entry : ReadQueue().Events) {
        std::string json = EntryToJson(entry);
        _queue.push_back({std::move(entry), std::move(json)});
    }
    if (_resendOfflineEvents) {
        ZeloTasksUtilities::RethrowError(TryResendEvents(_resendLoopSource->Token()), true);
    }
}

StatsEventSender::~StatsEventSender() {
    // A loop woken by what follows sees that the sender is gone and stops.
    _loopState->SenderAlive = false;
    FinishSendInFlight();
    _resendLoopSource->Cancel();
    _httpSender->CancelAllRequests();
}

void StatsEventSender::FinishSendInFlight() {
    // The server may hold the event being resent already: without its answer the entry would stay
    // and go out a second time at the next start. So the game's end waits a little for it.
    const auto deadline = std::chrono::steady_clock::now() + FinishSendTimeout;
    while (_loopState->SendInFlight && std::chrono::steady_clock::now() < deadline) {
        vanta::WebRequestDriver::Current().Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void StatsEventSender::SendEvent(const std::shared_ptr<ValidatedAnalyticsEvent>& analyticsEvent) {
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

void StatsEventSender::AddNotSendedEntry(const analyticssystem::IAnalyticsEvent& analyticsEvent) {
    StatEntry entry;
    for (const auto& parameter : analyticsEvent.EventParameters()) {
        entry.StatParamEntries.push_back(
            {parameter.Key, parameter.Value.ToString(), parameter.Postfix, parameter.Value});
    }
    // Each entry rewrites the whole queue, so a device offline for weeks must not grow it forever.
    if (_queue.size() >= MaxStoredEvents) {
        vanta::ConsoleLog::LogWarning("The statistics events stored for sending are at their limit of " +
                                      std::to_string(MaxStoredEvents) + "; the newest is dropped");
        return;
    }
    std::string json = EntryToJson(entry);
    _queue.push_back({std::move(entry), std::move(json)});
    WriteQueue();
}

IZeloTaskPtr<> StatsEventSender::TryResendEvents(vanta::CancellationToken cancellationToken) {
    const std::shared_ptr<LoopState> state = _loopState;
    while (!cancellationToken.IsCancellationRequested()) {
        int waitMilliseconds = EmptyQueuePollMilliseconds;
        if (!_queue.empty() &&
            vanta::Application::InternetReachability() != vanta::NetworkReachability::NotReachable) {
            // Oldest first, so that the server sees the events in the order they happened.
            const StatEntry entry = _queue.front().Entry;
            std::exception_ptr failure;
            state->SendInFlight = true;
            try {
                auto sending = _analiticsManager->SendEvent(ResendEvent(entry));
                co_await sending;
            } catch (...) {
                failure = std::current_exception();
            }
            state->SendInFlight = false;
            // Removed, and flushed, as soon as the answer is in, even while the sender ends: the
            // server has it.
            bool goOn = true;
            if (failure) {
                goOn = SetAsideWhenRefused(entry, failure);
            } else {
                RemoveSent(entry);
            }
            if (!state->SenderAlive) {
                co_return;
            }
            waitMilliseconds =
                goOn ? NextEntryMilliseconds : FailedSendPauseMilliseconds + NextEntryMilliseconds;
        }
        auto wait = ZeloTasksUtilities::Delay(waitMilliseconds, cancellationToken);
        co_await wait;
    }
}

std::shared_ptr<analyticssystem::RawAnalitycsEvent> StatsEventSender::ResendEvent(const StatEntry& entry) {
    auto event = std::make_shared<ResentAnalyticsEvent>();
    for (const auto& parameter : entry.StatParamEntries) {
        // An entry stored before values kept their kind goes out as text.
        event->AddEventParameter(parameter.key, parameter.value.value_or(parameter.date), parameter.postfix,
                                 true);
    }
    return event;
}

bool StatsEventSender::SetAsideWhenRefused(const StatEntry& entry, const std::exception_ptr& failure) {
    const int status = AnsweredStatus(failure);
    if (status == 0 || _queue.empty() || !(_queue.front().Entry == entry)) {
        return false;
    }
    QueuedEntry& front = _queue.front();
    const bool refused = status >= 400 && status < 500;
    if (!refused && ++front.Entry.failures < MaxFailedAnswers) {
        // Counted in the store, so that a server at fault with one event stalls no run for ever.
        front.Json = EntryToJson(front.Entry);
        WriteQueue();
        return false;
    }
    SavedStatsEvents aside = ReadRefused();
    aside.Events.push_back(front.Entry);
    if (aside.Events.size() > MaxRefusedEvents) {
        aside.Events.erase(aside.Events.begin(),
                           aside.Events.end() - static_cast<std::ptrdiff_t>(MaxRefusedEvents));
    }
    std::string text = R"({"Events":[)";
    for (std::size_t i = 0; i < aside.Events.size(); ++i) {
        text += (i ? "," : "") + EntryToJson(aside.Events[i]);
    }
    text += "]}";
    const int failures = front.Entry.failures;
    _queue.pop_front();
    vanta::Prefs::InOneCommit([&] {
        vanta::Prefs::SetString(REFUSED_STAT_EVENTS_KEY, std::move(text));
        WriteQueue();
    });
    vanta::ConsoleLog::LogWarning(
        "The statistics server " +
        (refused ? std::string("refused") : "failed " + std::to_string(failures) + " times on") +
        " the stored event " + vanta::QuoteForLog(EventType(entry)) + " (" +
        vanta::QuoteForLog(vanta::ErrorMessage(failure)) + "); it is kept under " + REFUSED_STAT_EVENTS_KEY +
        " and the next one goes on");
    return true;
}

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
        vanta::Prefs::SetString(aside, text);
        vanta::Prefs::DeleteKey(SAVED_NOTSENDED_STAT_EVENTS_KEY);
        vanta::Prefs::Save();
        vanta::ConsoleLog::LogError("The stored statistics events could not be read and were kept under \"" +
                                    aside + "\": " + error.what());
        return {};
    }
}

SavedStatsEvents StatsEventSender::ReadRefused() {
    if (!vanta::Prefs::HasKey(REFUSED_STAT_EVENTS_KEY)) {
        return {};
    }
    try {
        return ParseQueue(vanta::Prefs::GetString(REFUSED_STAT_EVENTS_KEY));
    } catch (const std::exception&) {
        // Only this sender writes it; what it cannot read there is no player's.
        return {};
    }
}

std::string StatsEventSender::EntryToJson(const StatEntry& entry) {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::array();
    for (const auto& parameter : entry.StatParamEntries) {
        nlohmann::ordered_json stored{
            {"key", parameter.key}, {"date", parameter.date}, {"postfix", parameter.postfix}};
        if (parameter.value) {
            stored["value"] = ValueJson(*parameter.value);
        }
        parameters.push_back(std::move(stored));
    }
    nlohmann::ordered_json stored{{"StatParamEntries", parameters}};
    if (entry.failures > 0) {
        stored["failures"] = entry.failures;
    }
    return stored.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void StatsEventSender::WriteQueue() {
    if (_queue.empty()) {
        vanta::Prefs::DeleteKey(SAVED_NOTSENDED_STAT_EVENTS_KEY);
    } else {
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
