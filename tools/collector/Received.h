#pragma once
// What the game's requests say, read as they arrive: the statistics events of a "/event" post,
// and the remote-log entry or crash report of an "/addlog" post.
#include "tools/collector/HttpRequest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace collector {

struct StatisticsEvent {
    std::string Type;
    std::optional<std::string> Uid, Build, Reason;
    std::optional<std::int64_t> SessionId, Duration, Fps, Level;
};

// The events of a post's JSON array, values found by their names without the type postfix
// ("session_id/ui64" is "session_id") and read whether sent as numbers or as text; nullopt when
// the body is not an array of objects that each have a "type".
std::optional<std::vector<StatisticsEvent>> ReadStatisticsEvents(const std::string& body);

struct RemoteLogEntry {
    // The query's "type": the entry's title, or "crash".
    std::string Title;
    std::optional<std::string> Uid, Build, Platform, LogType;
    // The first line of the text after the header block, and the lines after it.
    std::string Message, Stack;
};

struct CrashReport {
    // The error or signal, without the "Crash: " it is sent with.
    std::string What;
    std::optional<std::string> Uid, Build, Platform, Scene;
    std::optional<std::int64_t> Level;
    // The stack's lines, up to the log lines or the recording.
    std::string Stack;
    bool HasRecording = false;
};

bool IsCrashReport(const HttpRequest& request);
RemoteLogEntry ReadRemoteLogEntry(const HttpRequest& request);
CrashReport ReadCrashReport(const HttpRequest& request);

// The recording a crash report's body carries after its "Recording of the level:" line, up to
// its end line (or to the end of a body cut short); nullopt when it carries none.
std::optional<std::string> CrashRecording(const std::string& body);

} // namespace collector
