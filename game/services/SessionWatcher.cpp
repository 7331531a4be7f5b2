#include "game/services/SessionWatcher.h"

#include "game/services/StoredValues.h"
#include "platform/core/ConsoleLog.h"
#include "platform/store/Prefs.h"

#include <algorithm>
#include <limits>

SessionWatcher::SessionWatcher(PrevSessionEnd sendPrevSessionEnd, NewSessionStart sendNewSessionStart,
                               const ApplicationUpdatedService& applicationUpdatedService)
    : _prevSessionEnd(std::move(sendPrevSessionEnd)), _newSessionStart(std::move(sendNewSessionStart)) {
    if (applicationUpdatedService.VersionUpdated()) {
        vanta::Prefs::DeleteKey(SessionIdKey);
        vanta::Prefs::DeleteKey(LastVisitStartedKey);
        vanta::Prefs::DeleteKey(LastPausedKey);
    }
    // A session number that cannot be read counts sessions afresh, like a new version. One below
    // zero would fail every event's "visits"; the next session must still fit.
    if (const auto storedId = StoredValues::ReadInt(SessionIdKey, 0, std::numeric_limits<int>::max() - 1)) {
        _sessionId = static_cast<int>(*storedId);
    } else {
        _sessionId = 0;
        vanta::Prefs::SetInt(SessionIdKey, 0);
        StoredValues::WriteTime(LastVisitStartedKey, vanta::DateTime::UtcNow());
        vanta::Prefs::Save();
    }
    _lastVisit = vanta::DateTime::UtcNow();
    if (vanta::Prefs::HasKey(LastPausedKey)) {
        if (const auto lastPaused = StoredValues::ReadTime(LastPausedKey)) {
            _lastVisit = *lastPaused;
        }
        vanta::Prefs::DeleteKey(LastPausedKey);
        vanta::Prefs::Save();
    }
    _lastPausedTime = vanta::DateTime::UtcNow();
    IncrementSession();
}

void SessionWatcher::IncrementSession() {
    std::optional<vanta::DateTime> start = StoredValues::ReadTime(LastVisitStartedKey);
    if (!start) {
        // Only a damaged store lacks it: the session's start is unknown, so it is reported as
        // ending where it began rather than with an invented length.
        vanta::ConsoleLog::LogWarning(std::string("The session start ") + LastVisitStartedKey +
                                      " is unknown; the ended session is reported with duration 0");
        start = _lastVisit;
    }
    // A clock set back makes the stored start later than the end; a length is never negative.
    const std::int64_t seconds = (_lastVisit - *start).Ticks() / vanta::TimeSpan::TicksPerSecond;
    const int duration =
        static_cast<int>(std::clamp<std::int64_t>(seconds, 0, std::numeric_limits<int>::max()));
    _prevSessionEnd(_sessionId, _lastVisit, duration);

    _sessionStartTime = vanta::DateTime::UtcNow();
    StoredValues::WriteTime(LastVisitStartedKey, _sessionStartTime);
    _sessionId = static_cast<int>(vanta::Prefs::GetInt(SessionIdKey) + 1);
    vanta::Prefs::SetInt(SessionIdKey, _sessionId);
    vanta::Prefs::Save();
    _newSessionStart(_sessionId, _lastVisit);
}

void SessionWatcher::Pause() {
    _lastPausedTime = vanta::DateTime::UtcNow();
    StoredValues::WriteTime(LastPausedKey, _lastPausedTime);
    // A paused game is often ended without warning; the next start reads this as the last visit.
    vanta::Prefs::Save();
}

void SessionWatcher::Resume() {
    if (vanta::DateTime::UtcNow() - _lastPausedTime > vanta::TimeSpan::FromSeconds(MaxPauseSeconds)) {
        _lastVisit = _lastPausedTime;
        IncrementSession();
    }
}
