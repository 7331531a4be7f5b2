#pragma once
#include "game/services/ApplicationUpdatedService.h"
#include "game/services/FPSCounterService.h"
#include "game/services/SessionWatcher.h"
#include "game/services/StatsEventSender.h"
#include "game/services/VexilService.h"
#include "platform/core/Cancellation.h"
#include "platform/core/DateTime.h"
#include "platform/core/Event.h"
#include "platform/engine/Object.h"
#include "sdk/tasks/IZeloTask.h"

#include <cstdint>
#include <memory>
#include <string>

// The game's statistics: registration at the first start, the end of the previous session and the
// start of each new one, the frame rate once a minute, and level progression. Every event carries
// the game's common parameters.
class StatService {
public:
    static constexpr const char* RegDateKey = "RegDateKey";

    enum class UserProgressionReason { started = 0, won = 1, lost = 2, restart = 3 };

    // The composition root looks the collaborators up; the pause and resume events are the
    // application's, and must outlive nothing here (the subscriptions check the watcher is alive).
    StatService(const std::shared_ptr<ApplicationUpdatedService>& applicationUpdatedService,
                const std::shared_ptr<VexilService>& vexilService,
                const vanta::CancellationToken& globalToken, vanta::Event<>& onApplicationPause,
                vanta::Event<>& onApplicationResume, vanta::Handle<FPSCounterService> fpsCounterService,
                StatsEventSender::Options senderOptions = {});
    // Ends the frame-rate loop.
    ~StatService();
    StatService(const StatService&) = delete;
    StatService& operator=(const StatService&) = delete;

    // The first start on this device.
    vanta::DateTime RegDate() const { return _regDate; }
    // Reported with every event; nothing in the game sets it yet.
    std::int32_t LastPlayedLevelId = 0;

    void SendRegistration();
    void SendSessionStart(int sessionId, vanta::DateTime lastVisit);
    void SendSessionEnd(int sessionId, vanta::DateTime sessionEndTime, int prevSessionDuration);
    void SendUserProgression(int playingLevelIdx, const std::string& playingLevelName,
                             UserProgressionReason reason, int totalPlayedLevelsCompleted, int weight,
                             std::int64_t travelTime);
    // Sends "fps_count" every 60 seconds until the token is cancelled or a value does not fit.
    korvane::tessel::zelotasks::IZeloTaskPtr<> SendFps(vanta::CancellationToken cancellationToken);

    const SessionWatcher& Sessions() const { return *_sessionWatcher; }

    static const char* ReasonName(UserProgressionReason reason);

private:
    void AddCommonParameters(korvane::tessel::analyticssystem::IAnalyticsEvent& event) const;
    int CurrentSessionId() const;

    vanta::Handle<FPSCounterService> _fpsCounterService;
    std::unique_ptr<StatsEventSender> _eventsSender;
    vanta::DateTime _regDate;
    std::shared_ptr<SessionWatcher> _sessionWatcher;
    // The session a session event is about; read while the watcher is still being built.
    int _reportedSessionId = 0;
    // Cancelled with the global token or when the service ends.
    std::unique_ptr<vanta::CancellationTokenSource> _fpsLoopSource;
};
