/*
 * Builds the game's analytics events and hands them to a StatsEventSender, which receives
 * AddCommonParameters as a hook for the shared fields. The constructor's order matters: first the
 * sender, then the registration date, then the session watcher, whose own constructor already
 * reports a session end and a session start through this service. Later sessions follow from the
 * application's pause and resume events, and level results from direct calls. Frame rates come
 * from a coroutine that runs until it is cancelled or a reading is refused.
 */
#include "game/services/StatService.h"

#include "game/services/StoredValues.h"
#include "platform/core/CompositeFormat.h"
#include "platform/core/ConsoleLog.h"
#include "platform/engine/Application.h"
#include "platform/store/Prefs.h"
#include "sdk/analytics/AnalyticsExceptions.h"
#include "sdk/tasks/ZeloTaskAwaiter.h"
#include "sdk/tasks/ZeloTasksUtilities.h"

using namespace korvane::tessel;
using analyticssystem::AnalyticsConstants;
using analyticssystem::ValidatedAnalyticsEvent;
using zelotasks::IZeloTaskPtr;
using zelotasks::ZeloTasksUtilities;
using Rules = ValidatedAnalyticsEvent::Rules;

namespace {

// One minute. The loop waits before it measures, so the first frame-rate event comes a full period
// after the start.
constexpr int FpsPeriodMilliseconds = 60000;

std::shared_ptr<ValidatedAnalyticsEvent> NewEvent(const char* type) {
    return std::make_shared<ValidatedAnalyticsEvent>(type);
}

} // namespace

StatService::StatService(const std::shared_ptr<ApplicationUpdatedService>& applicationUpdatedService,
                         const std::shared_ptr<VexilService>& vexilService,
                         const vanta::CancellationToken& globalToken, vanta::Event<>& onApplicationPause,
                         vanta::Event<>& onApplicationResume,
                         vanta::Handle<FPSCounterService> fpsCounterService,
                         StatsEventSender::Options senderOptions)
    : _fpsCounterService(std::move(fpsCounterService)),
      _fpsLoopSource(vanta::CancellationTokenSource::CreateLinked({globalToken})) {
    // Created before the watcher, which sends events while it is being built. The hook captures
    // this service, so the object must stay at its address.
    _eventsSender = std::make_unique<StatsEventSender>(
        std::vector<analyticssystem::CommonEventParameter>{
            [this](analyticssystem::IAnalyticsEvent& event) { AddCommonParameters(event); }},
        vexilService->Vexil, globalToken, std::move(senderOptions));

    // A stored value that is not a time is kept aside and counts as none: the device registers again.
    const std::optional<vanta::DateTime> storedRegDate = StoredValues::ReadTime(RegDateKey);
    // Remembered for the registration event further down, because by then the store already holds
    // a date.
    const bool firstStart = !storedRegDate;
    if (firstStart) {
        _regDate = vanta::DateTime::UtcNow();
        StoredValues::WriteTime(RegDateKey, _regDate);
        // Saved at once: if the date were lost, the next start would register the device again.
        vanta::Prefs::Save();
    } else {
        _regDate = *storedRegDate;
    }

    // Both callbacks run before make_shared returns, while _sessionWatcher is still null;
    // CurrentSessionId allows for that. _regDate has to be set by now, since the common parameters
    // carry it.
    _sessionWatcher = std::make_shared<SessionWatcher>(
        [this](int sessionId, vanta::DateTime end, int duration) {
            SendSessionEnd(sessionId, end, duration);
        },
        [this](int sessionId, vanta::DateTime lastVisit) { SendSessionStart(sessionId, lastVisit); },
        *applicationUpdatedService);
    if (firstStart) {
        // Sent once the watcher exists, so the new session's number is known. On a first start the
        // registration therefore follows session_end and session_start.
        SendRegistration();
    }

    // The application's events may outlive this service, or end before it.
    std::weak_ptr<SessionWatcher> watcher = _sessionWatcher;
    // The pause and resume handlers are not removed on destruction. They hold only a weak pointer,
    // so once the watcher is gone lock() yields null and they do nothing; a successful lock keeps
    // it alive for the call.
    onApplicationPause += [watcher] {
        if (auto alive = watcher.lock()) {
            alive->Pause();
        }
    };
    onApplicationResume += [watcher] {
        if (auto alive = watcher.lock()) {
            alive->Resume();
        }
    };

    // Handed off rather than awaited, so the constructor returns while the loop goes on. Either
    // the destructor or the global token can cancel it through the linked source.
    ZeloTasksUtilities::RethrowError(SendFps(_fpsLoopSource->Token()), true);
}

StatService::~StatService() {
    // The loop uses members of this service after each wait, so it is told to stop before they are
    // destroyed.
    _fpsLoopSource->Cancel();
}

void StatService::AddCommonParameters(analyticssystem::IAnalyticsEvent& event) const {
    // The setters below belong to ValidatedAnalyticsEvent; an event of another kind passes through
    // unchanged.
    auto* validated = dynamic_cast<ValidatedAnalyticsEvent*>(&event);
    if (!validated) {
        return;
    }
    validated->SetUid(vanta::Application::DeviceUniqueIdentifier());
    // The advertising id, the payer mark and the paid sum are constants, the same for each event,
    // and not read from the player's state.
    validated->AddStringParameter("advertising_id", "empty", Rules::StringPostfixTypeLimit::String);
    validated->AddStringParameter("payer", "0", Rules::StringPostfixTypeLimit::Pd8);
    validated->AddMoneyParameter("cash_paid", analyticssystem::Decimal(0),
                                 AnalyticsConstants::MoneyPrecisions::CountSymbolsAfterDot_1);
    validated->SetRegDate(_regDate);
    validated->SetVisits(CurrentSessionId());
    // The level's number doubles as its name: level 12 is sent as the text "12" here and as the
    // number 12 below.
    validated->AddStringParameter("last_played_level_name", std::to_string(LastPlayedLevelId),
                                  Rules::StringPostfixTypeLimit::Pd16);
    validated->AddLongParameter("last_played_level_id", LastPlayedLevelId, Rules::LongPostfixTypeLimit::ui32);
}

// With a stored session 4, the end sent during construction reports 4 and the start reports 5,
// because both senders set _reportedSessionId before building their event.
int StatService::CurrentSessionId() const {
    // While the watcher is being built it reports its first session: that one is current then.
    return _sessionWatcher ? _sessionWatcher->SessionId() : _reportedSessionId;
}

void StatService::SendRegistration() {
    // Carries no parameters of its own; the registration date is among the common ones.
    _eventsSender->SendEvent(NewEvent("registration"));
}

void StatService::SendSessionStart(int sessionId, vanta::DateTime lastVisit) {
    _reportedSessionId = sessionId;
    auto event = NewEvent("session_start");
    // Adding a parameter can throw when its value is refused. The first call comes from inside the
    // watcher's constructor, where an escaping exception would abort building the service, so the
    // event is logged and dropped instead.
    try {
        event->AddDateParameter("last_visit", lastVisit, Rules::DateTimePostfixTypeLimit::DateTime);
        event->AddLongParameter("session_id", sessionId, Rules::LongPostfixTypeLimit::ui64);
    } catch (const std::exception& error) {
        vanta::ConsoleLog::LogError(error.what());
        return;
    }
    _eventsSender->SendEvent(event);
}

// The end time is accepted only to match the watcher's callback and is not sent; the event holds
// the ended session's number and its length in whole seconds.
void StatService::SendSessionEnd(int sessionId, vanta::DateTime, int prevSessionDuration) {
    _reportedSessionId = sessionId;
    auto event = NewEvent("session_end");
    try {
        event->AddLongParameter("session_id", sessionId, Rules::LongPostfixTypeLimit::ui64);
        event->AddLongParameter("session_duration", prevSessionDuration, Rules::LongPostfixTypeLimit::ui64);
    } catch (const std::exception& error) {
        vanta::ConsoleLog::LogError(error.what());
        return;
    }
    _eventsSender->SendEvent(event);
}

void StatService::SendUserProgression(int playingLevelIdx, const std::string& playingLevelName,
                                      UserProgressionReason reason, int totalPlayedLevelsCompleted,
                                      int weight, std::int64_t travelTime) {
    // The index and name passed in reach only this log line. The event's level comes from
    // LastPlayedLevelId through the common parameters, so that must be up to date before the call.
    vanta::ConsoleLog::Log(vanta::Format("{0} playingLevelId: {1} name {2}", std::string(ReasonName(reason)),
                                         playingLevelIdx, playingLevelName));
    auto event = NewEvent("user_progression");
    // Reads the watcher directly, so this method needs a fully built service. A refused parameter
    // throws to the caller before anything is sent.
    event->AddLongParameter("session_id", _sessionWatcher->SessionId(), Rules::LongPostfixTypeLimit::ui64);
    event->AddDateParameter("last_visit", _sessionWatcher->LastVisit(),
                            Rules::DateTimePostfixTypeLimit::DateTime);
    event->AddStringParameter("reason", ReasonName(reason), Rules::StringPostfixTypeLimit::Td16);
    // Sends one more than the count passed in, whatever the reason: 4 goes out as 5. Widening to
    // 64 bits first keeps the addition from overflowing at the largest int.
    event->AddLongParameter("total_playing_levels_completed",
                            static_cast<std::int64_t>(totalPlayedLevelsCompleted) + 1,
                            Rules::LongPostfixTypeLimit::ui32);
    event->AddIntParameter("weight", weight, Rules::IntPostfixTypeLimit::ui16);
    event->AddLongParameter("travel_time", travelTime, Rules::LongPostfixTypeLimit::ui32);
    _eventsSender->SendEvent(event);
}

// The token is taken by value because a coroutine outlives the call that starts it, and a
// reference could dangle after the first suspension.
IZeloTaskPtr<> StatService::SendFps(vanta::CancellationToken cancellationToken) {
    while (true) {
        // Cancellation leaves the loop as an exception, not as a normal return. The same token
        // also goes to the delay.
        cancellationToken.ThrowIfCancellationRequested();
        auto period = ZeloTasksUtilities::Delay(FpsPeriodMilliseconds, cancellationToken);
        co_await period;
        auto event = NewEvent("fps_count");
        try {
            event->AddIntParameter("fps", _fpsCounterService->FPS(), Rules::IntPostfixTypeLimit::ui8);
        } catch (const analyticssystem::AnalyticsException& error) {
            vanta::ConsoleLog::LogError(error.what());
            // A refused reading ends the loop for good; it does not skip to the next minute.
            co_return;
        }
        _eventsSender->SendEvent(event);
    }
}

// These strings are sent as the event's "reason", so they are part of the reported data and should
// stay the same even if an enumerator is renamed.
const char* StatService::ReasonName(UserProgressionReason reason) {
    switch (reason) {
    case UserProgressionReason::started:
        return "started";
    case UserProgressionReason::won:
        return "won";
    case UserProgressionReason::lost:
        return "lost";
    case UserProgressionReason::restart:
        return "restart";
    }
    // Covers a value without a case above, so that callers get a printable string and not a null
    // pointer.
    return "unknown";
}
