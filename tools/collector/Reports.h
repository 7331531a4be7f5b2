#pragma once
// What the page shows, read from the store as JSON documents. Each report is about the requests
// of one build and platform when the filter names them; a statistics event, which names no
// platform, counts as its player's, the platform their remote-log entries name.
#include "tools/collector/Database.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace collector::reports {

struct Filter {
    std::optional<std::string> Build, Platform;
};

// {"players", "sessions", "events", "logs", "crashes", "requests", "dropped"}: counts of what the
// store holds ("dropped": requests dropped to keep it in its bound, whatever the filter).
nlohmann::ordered_json Summary(Database& database, const Filter& filter);
// {"builds": [...], "platforms": [...]}: the values the filter can take.
nlohmann::ordered_json Filters(Database& database);
// [{"day": "YYYY-MM-DD", "players", "sessions"}] by the UTC day the requests arrived, oldest first.
nlohmann::ordered_json Days(Database& database, const Filter& filter);
// [{"label", "from", "to", "sessions"}]: ended sessions by length in seconds ("to" is null for
// the last bucket). The end reported for session 0, before any was played, is left out.
nlohmann::ordered_json SessionLengths(Database& database, const Filter& filter);
// [{"level", "reached", "won", "crashed"}]: players by level, as the game numbers it.
nlohmann::ordered_json Levels(Database& database, const Filter& filter);
// [{"title", "logtype", "count", "last": {"id", "time", "message", "stack", "build", "platform"}}]:
// the 20 most frequent remote-log titles, most frequent first.
nlohmann::ordered_json Logs(Database& database, const Filter& filter);
// [{"id", "time", "what", "level", "scene", "build", "platform", "stack", "recording"}]: the 100
// newest crash reports, newest first.
nlohmann::ordered_json Crashes(Database& database, const Filter& filter);
// [{"time", "fps", "reports"}]: the mean of the frame-rate reports of each minute, oldest first,
// for the last day's worth of minutes that had any.
nlohmann::ordered_json FramesPerSecond(Database& database, const Filter& filter);
// The recording a stored crash report carries; nullopt for any other id.
std::optional<std::string> CrashRecording(Database& database, std::int64_t id);

} // namespace collector::reports
