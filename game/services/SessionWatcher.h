#pragma once
#include "game/services/ApplicationUpdatedService.h"
#include "platform/core/DateTime.h"

#include <cstdint>
#include <functional>

// Counts sessions across starts and pauses. A session begins at every start and at every resume
// after a pause of more than 90 seconds; the end of the one before is reported first.
class SessionWatcher {
public:
    static constexpr const char* SessionIdKey = "SessionIdKey";
    static constexpr const char* LastVisitStartedKey = "LastVisitStarted";
    static constexpr const char* LastPausedKey = "LastPaused";
    // A pause longer than this (strictly) ends the session.
    static constexpr std::int64_t MaxPauseSeconds = 90;

    // (session that ended, its end, its length in whole seconds)
    using PrevSessionEnd = std::function<void(int sessionId, vanta::DateTime sessionEndTime, int duration)>;
    // (new session, end of the previous visit)
    using NewSessionStart = std::function<void(int sessionId, vanta::DateTime lastVisit)>;

    // Restores the stored state and starts a new session, reporting both callbacks once.
    SessionWatcher(PrevSessionEnd sendPrevSessionEnd, NewSessionStart sendNewSessionStart,
                   const ApplicationUpdatedService& applicationUpdatedService);

    void IncrementSession();
    // Stores the pause durably: a paused game may be ended without warning.
    void Pause();
    void Resume();

    int SessionId() const { return _sessionId; }
    vanta::DateTime LastVisit() const { return _lastVisit; }

private:
    PrevSessionEnd _prevSessionEnd;
    NewSessionStart _newSessionStart;
    int _sessionId = 0;
    vanta::DateTime _lastVisit;
    vanta::DateTime _sessionStartTime;
    vanta::DateTime _lastPausedTime;
};
