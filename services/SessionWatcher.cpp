#include "services/SessionWatcher.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "platform/store/Prefs.h"
#include "sdk/utils/DateTimeExtensions.h"

#include <algorithm>
#include <charconv>
#include <limits>

using korvane::tessel::utils::DateTimeExtensions;

SessionWatcher::SessionWatcher(PrevSessionEnd sendPrevSessionEnd, NewSessionStart sendNewSessionStart,
                               const ApplicationUpdatedService& applicationUpdatedService)
    : _prevSessionEnd(std::move(sendPrevSessionEnd)), _newSessionStart(std::move(sendNewSessionStart)) {
    if (applicationUpdatedService.VersionUpdated()) {
        vanta::Prefs::DeleteKey(SessionIdKey);
        vanta::Prefs::DeleteKey(LastVisitStartedKey);
        vanta::Prefs::DeleteKey(LastPausedKey);
    }
    if (vanta::Prefs::HasKey(SessionIdKey)) {
        _sessionId = static_cast<int>(vanta::Prefs::GetInt(SessionIdKey));
    } else {
        _sessionId = 0;
        vanta::Prefs::SetInt(SessionIdKey, 0);
        WriteTime(LastVisitStartedKey, vanta::DateTime::UtcNow());
        vanta::Prefs::Save();
    }
    if (auto lastPaused = ReadTime(LastPausedKey)) {
        _lastVisit = *lastPaused;
        vanta::Prefs::DeleteKey(LastPausedKey);
        vanta::Prefs::Save();
    } else {
        _lastVisit = vanta::DateTime::UtcNow();
    }
    _lastPausedTime = vanta::DateTime::UtcNow();
    IncrementSession();
}

void SessionWatcher::IncrementSession() {
    std::optional<vanta::DateTime> start = ReadTime(LastVisitStartedKey);
    if (!start) {
        // Only a damaged store lacks it: the session's start is unknown, so it is reported as
        // ending where it began rather than with an invented length.
        vanta::ConsoleLog::LogWarning(
            std::string("Session start \"") + LastVisitStartedKey +
            "\" is missing or not a number; the ended session is reported with duration 0");
        start = _lastVisit;
    }
    // A clock set back makes the stored start later than the end; a length is never negative.
    const std::int64_t seconds = (_lastVisit - *start).Ticks() / vanta::TimeSpan::TicksPerSecond;
    const int duration =
        static_cast<int>(std::clamp<std::int64_t>(seconds, 0, std::numeric_limits<int>::max()));
    _prevSessionEnd(_sessionId, _lastVisit, duration);

    _sessionStartTime = vanta::DateTime::UtcNow();
    WriteTime(LastVisitStartedKey, _sessionStartTime);
    _sessionId = static_cast<int>(vanta::Prefs::GetInt(SessionIdKey) + 1);
    vanta::Prefs::SetInt(SessionIdKey, _sessionId);
    vanta::Prefs::Save();
    _newSessionStart(_sessionId, _lastVisit);
}

void SessionWatcher::Pause() {
    _lastPausedTime = vanta::DateTime::UtcNow();
    WriteTime(LastPausedKey, _lastPausedTime);
    // A paused game is often ended without warning; the next start reads this as the last visit.
    vanta::Prefs::Save();
}

void SessionWatcher::Resume() {
    if (vanta::DateTime::UtcNow() - _lastPausedTime > vanta::TimeSpan::FromSeconds(MaxPauseSeconds)) {
        _lastVisit = _lastPausedTime;
        IncrementSession();
    }
}

std::optional<vanta::DateTime> SessionWatcher::ReadTime(const std::string& key) {
    if (!vanta::Prefs::HasKey(key)) {
        return std::nullopt;
    }
    const std::string text = vanta::Prefs::GetString(key);
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    try {
        return DateTimeExtensions::FromUnixTimestamp(seconds);
    } catch (const vanta::ArgumentOutOfRangeError&) {
        return std::nullopt;
    }
}

void SessionWatcher::WriteTime(const std::string& key, const vanta::DateTime& time) {
    vanta::Prefs::SetString(key, std::to_string(DateTimeExtensions::ToUnixTimestamp(time)));
}
