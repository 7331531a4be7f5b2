/*
 * Turns the stored requests into the JSON documents the page shows, each built by one or more SQL
 * queries. A filtered report pastes the shared join and condition macros into its query, binds the
 * filter to the first two parameters, steps through the rows and appends one JSON object per row.
 * Where SQL alone does not give the wanted shape, the rows pass through a map, a bucket table or a
 * reversal first. The functions keep no state between calls and write nothing to the database; the
 * JSON type keeps keys in insertion order, so the order of the assignments is the order in the
 * output.
 */
#include "tools/collector/Reports.h"

#include "tools/collector/Received.h"

#include <algorithm>
#include <map>

namespace collector::reports {

namespace {

using Json = nlohmann::ordered_json;
using Statement = Database::Statement;

// Every report reads the requests through this join and condition; ?1 is the build, ?2 the platform.
#define FILTERED_REQUESTS "requests r LEFT JOIN players p ON p.uid = r.uid"
// Joins a row of another table to its request, and from there to the player. The uid is the
// primary key of players, so the left join adds at most one row and cannot inflate a count; a
// request without a uid stays, with a null p.platform.
#define REQUEST_OF(id) " JOIN requests r ON r.id = " id " LEFT JOIN players p ON p.uid = r.uid"
// A null parameter switches its half of the condition off. Once a build is named, requests with a
// null build drop out, since comparing null with it is not true. The platform a request names
// itself wins over its player's: a request with no platform from a player known as "ios" passes
// the filter "ios".
#define FILTER_HOLDS "(?1 IS NULL OR r.build = ?1) AND (?2 IS NULL OR COALESCE(r.platform, p.platform) = ?2)"
#define PLATFORM "COALESCE(r.platform, p.platform)"

// Uses up parameters 1 and 2, so a query with a parameter of its own, such as a row limit, has to
// number it from ?3.
void BindFilter(Statement& statement, const Filter& filter) {
    statement.Bind(1, filter.Build).Bind(2, filter.Platform);
}

// Keeps a missing value apart from an empty text: SQL NULL becomes JSON null.
Json TextOrNull(const Statement& statement, int column) {
    return statement.IsNull(column) ? Json() : Json(statement.Text(column));
}

Json IntegerOrNull(const Statement& statement, int column) {
    return statement.IsNull(column) ? Json() : Json(statement.Integer(column));
}

// Runs a query that yields a single number in its first column; no row at all counts as 0. The SQL
// must contain both filter parameters, because they are bound unconditionally.
std::int64_t Count(Database& database, const char* sql, const Filter& filter) {
    Statement statement(database, sql);
    BindFilter(statement, filter);
    return statement.Step() ? statement.Integer(0) : 0;
}

struct LengthBucket {
    const char* Label;
    std::int64_t From;
    // Exclusive upper end in seconds; without a value the bucket has no upper end.
    std::optional<std::int64_t> To;
};

// Must stay in ascending order without gaps, with the open-ended bucket last: the search in
// SessionLengths compares only with the upper ends and takes the first that fits. From is merely
// passed on to the page.
constexpr LengthBucket LengthBuckets[] = {
    {"0-10s", 0, 10},      {"10-30s", 10, 30},     {"30-60s", 30, 60},
    {"1-2m", 60, 120},     {"2-5m", 120, 300},     {"5-10m", 300, 600},
    {"10-30m", 600, 1800}, {"30-60m", 1800, 3600}, {"1h+", 3600, std::nullopt},
};

} // namespace

Json Summary(Database& database, const Filter& filter) {
    Json summary;
    // COUNT(DISTINCT) skips nulls, so requests that name no uid add no player here, though they do
    // count under "requests".
    summary["players"] = Count(
        database, "SELECT COUNT(DISTINCT r.uid) FROM " FILTERED_REQUESTS " WHERE " FILTER_HOLDS, filter);
    // A session delivered twice is one session.
    summary["sessions"] =
        Count(database,
              "SELECT COUNT(*) FROM (SELECT DISTINCT r.uid, e.session_id FROM events e " REQUEST_OF(
                  "e.request_id") " WHERE e.type = 'session_start' AND " FILTER_HOLDS ")",
              filter);
    summary["events"] = Count(
        database, "SELECT COUNT(*) FROM events e " REQUEST_OF("e.request_id") " WHERE " FILTER_HOLDS, filter);
    summary["logs"] = Count(
        database, "SELECT COUNT(*) FROM logs l " REQUEST_OF("l.request_id") " WHERE " FILTER_HOLDS, filter);
    summary["crashes"] =
        Count(database, "SELECT COUNT(*) FROM crashes c " REQUEST_OF("c.request_id") " WHERE " FILTER_HOLDS,
              filter);
    summary["requests"] =
        Count(database, "SELECT COUNT(*) FROM " FILTERED_REQUESTS " WHERE " FILTER_HOLDS, filter);
    // MAX over no rows still gives one row holding null, which COALESCE turns into 0 until the
    // store has dropped something for the first time.
    summary["dropped"] =
        database.Integer("SELECT COALESCE(MAX(value), 0) FROM counters WHERE name = 'dropped'");
    return summary;
}

Json Filters(Database& database) {
    Json filters;
    // Set before the loop so that a store without any build still answers with an empty array and
    // not with a missing key.
    filters["builds"] = Json::array();
    Statement builds(database, "SELECT DISTINCT build FROM requests WHERE build IS NOT NULL ORDER BY build");
    while (builds.Step()) {
        filters["builds"].push_back(builds.Text(0));
    }
    filters["platforms"] = Json::array();
    // UNION, unlike UNION ALL, removes duplicates, so a platform found in both tables is listed
    // once.
    Statement platforms(database, "SELECT platform FROM requests WHERE platform IS NOT NULL UNION "
                                  "SELECT platform FROM players WHERE platform IS NOT NULL ORDER BY 1");
    while (platforms.Step()) {
        filters["platforms"].push_back(platforms.Text(0));
    }
    return filters;
}

Json Days(Database& database, const Filter& filter) {
    // Day to its player count (first) and session count (second). The "YYYY-MM-DD" keys sort as
    // text in calendar order, which puts the answer oldest first.
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> days;
    // Descending order with the limit keeps the 366 newest days that had requests; the map then
    // turns them round. The received time is in milliseconds and strftime takes seconds, hence the
    // division by 1000. A day whose requests all lack a uid still appears, with 0 players.
    Statement players(database,
                      "SELECT strftime('%Y-%m-%d', r.received / 1000, 'unixepoch') AS day, COUNT(DISTINCT "
                      "r.uid) FROM " FILTERED_REQUESTS " WHERE " FILTER_HOLDS
                      " GROUP BY day ORDER BY day DESC LIMIT 366");
    BindFilter(players, filter);
    while (players.Step()) {
        days[players.Text(0)].first = players.Integer(1);
    }
    // The inner DISTINCT includes the day, so a repeated session start counts once within a day,
    // but once on each day if the deliveries fall on two.
    Statement sessions(
        database, "SELECT day, COUNT(*) FROM (SELECT DISTINCT strftime('%Y-%m-%d', r.received / "
                  "1000, 'unixepoch') AS day, r.uid, e.session_id FROM events e " REQUEST_OF(
                      "e.request_id") " WHERE e.type = 'session_start' AND " FILTER_HOLDS ") GROUP BY day");
    BindFilter(sessions, filter);
    while (sessions.Step()) {
        // This query has no limit, so it can return days older than the 366 kept above. Looking
        // the day up instead of indexing the map keeps those from being added with 0 players.
        if (const auto day = days.find(sessions.Text(0)); day != days.end()) {
            day->second.second = sessions.Integer(1);
        }
    }
    Json answer = Json::array();
    for (const auto& [day, counts] : days) {
        answer.push_back({{"day", day}, {"players", counts.first}, {"sessions", counts.second}});
    }
    return answer;
}

Json SessionLengths(Database& database, const Filter& filter) {
    std::vector<std::int64_t> counts(std::size(LengthBuckets), 0);
    Statement lengths(database, "SELECT e.duration FROM events e " REQUEST_OF(
                                    "e.request_id") " WHERE e.type = 'session_end' AND e.session_id > 0 AND "
                                                    "e.duration IS NOT NULL AND " FILTER_HOLDS);
    BindFilter(lengths, filter);
    while (lengths.Step()) {
        // A negative duration counts as 0 and lands in the first bucket.
        const std::int64_t seconds = std::max<std::int64_t>(lengths.Integer(0), 0);
        for (std::size_t i = 0; i < std::size(LengthBuckets); ++i) {
            // The first upper end above the value wins: 75 fails against 10, 30 and 60, then 75 <
            // 120 puts it into "1-2m". A value equal to an end belongs to the next bucket, so 10
            // counts as "10-30s".
            if (!LengthBuckets[i].To || seconds < *LengthBuckets[i].To) {
                ++counts[i];
                break;
            }
        }
    }
    Json answer = Json::array();
    for (std::size_t i = 0; i < std::size(LengthBuckets); ++i) {
        const auto& bucket = LengthBuckets[i];
        answer.push_back({{"label", bucket.Label},
                          {"from", bucket.From},
                          {"to", bucket.To ? Json(*bucket.To) : Json()},
                          {"sessions", counts[i]}});
    }
    return answer;
}

Json Levels(Database& database, const Filter& filter) {
    // The filter is applied once, in f, and the other parts join to it. UNION makes each level and
    // player pair in reached unique, and it takes in crashes, so a level known only from a crash
    // report still gets a row. A player who lost a level twice and then won it counts once under
    // reached and once under won.
    Statement levels(
        database,
        "WITH f AS (SELECT r.id, r.uid FROM " FILTERED_REQUESTS " WHERE " FILTER_HOLDS "), "
        "reached AS (SELECT e.level AS level, f.uid AS uid FROM events e JOIN f ON f.id = e.request_id "
        "WHERE e.level IS NOT NULL UNION SELECT c.level, f.uid FROM crashes c JOIN f ON f.id = "
        "c.request_id WHERE c.level IS NOT NULL), "
        "won AS (SELECT DISTINCT e.level AS level, f.uid AS uid FROM events e JOIN f ON f.id = "
        "e.request_id WHERE e.type = 'user_progression' AND e.reason = 'won' AND e.level IS NOT NULL), "
        "crashed AS (SELECT DISTINCT c.level AS level, f.uid AS uid FROM crashes c JOIN f ON f.id = "
        "c.request_id WHERE c.level IS NOT NULL) "
        "SELECT x.level, COUNT(DISTINCT x.uid), (SELECT COUNT(*) FROM won w WHERE w.level = x.level), "
        "(SELECT COUNT(*) FROM crashed k WHERE k.level = x.level) FROM reached x GROUP BY x.level "
        "ORDER BY x.level");
    BindFilter(levels, filter);
    Json answer = Json::array();
    while (levels.Step()) {
        answer.push_back({{"level", levels.Integer(0)},
                          {"reached", levels.Integer(1)},
                          {"won", levels.Integer(2)},
                          {"crashed", levels.Integer(3)}});
    }
    return answer;
}

Json Logs(Database& database, const Filter& filter) {
    // The highest request id of a title stands for its newest entry, since ids grow with each
    // request kept. It also breaks ties between equally frequent titles in favour of the more
    // recent one.
    Statement titles(
        database,
        "SELECT l.title, COUNT(*), MAX(l.request_id) FROM logs l " REQUEST_OF(
            "l.request_id") " WHERE " FILTER_HOLDS
                            " GROUP BY l.title ORDER BY COUNT(*) DESC, MAX(l.request_id) DESC LIMIT ?3");
    BindFilter(titles, filter);
    titles.Bind(3, std::int64_t{20});
    // Prepared once and run again for each title. It needs no filter, as the ids it is given come
    // from rows that already passed it; a request has at most one log row, so the id is enough to
    // find the entry.
    Statement last(database, "SELECT r.received, l.logtype, l.message, l.stack, r.build, " PLATFORM
                             " FROM logs l " REQUEST_OF("l.request_id") " WHERE l.request_id = ?1");
    Json answer = Json::array();
    while (titles.Step()) {
        const std::int64_t id = titles.Integer(2);
        last.Bind(1, id);
        // The null logtype reserves the key's place before "count"; assigning it below changes the
        // value and not the position.
        Json entry = {{"title", titles.Text(0)}, {"logtype", nullptr}, {"count", titles.Integer(1)}};
        if (last.Step()) {
            entry["logtype"] = TextOrNull(last, 1);
            entry["last"] = {{"id", id},
                             {"time", last.Integer(0)},
                             {"message", last.Text(2)},
                             {"stack", last.Text(3)},
                             {"build", TextOrNull(last, 4)},
                             {"platform", TextOrNull(last, 5)}};
        }
        // Readies the statement for the next title's id, whether or not a row was found.
        last.Reset();
        answer.push_back(std::move(entry));
    }
    return answer;
}

Json Crashes(Database& database, const Filter& filter) {
    Statement crashes(database,
                      "SELECT c.request_id, r.received, c.what, c.level, c.scene, r.build, " PLATFORM
                      ", c.stack, c.has_recording FROM crashes c " REQUEST_OF(
                          "c.request_id") " WHERE " FILTER_HOLDS " ORDER BY c.request_id DESC LIMIT ?3");
    BindFilter(crashes, filter);
    // Together with the descending request id this keeps the 100 newest reports that pass the
    // filter.
    crashes.Bind(3, std::int64_t{100});
    Json answer = Json::array();
    while (crashes.Step()) {
        answer.push_back({{"id", crashes.Integer(0)},
                          {"time", crashes.Integer(1)},
                          {"what", crashes.Text(2)},
                          {"level", IntegerOrNull(crashes, 3)},
                          {"scene", TextOrNull(crashes, 4)},
                          {"build", TextOrNull(crashes, 5)},
                          {"platform", TextOrNull(crashes, 6)},
                          {"stack", crashes.Text(7)},
                          {"recording", crashes.Integer(8) != 0}});
    }
    return answer;
}

Json FramesPerSecond(Database& database, const Filter& filter) {
    Statement minutes(
        database, "SELECT r.received / 60000 AS minute, AVG(e.fps), COUNT(*) FROM events e " REQUEST_OF(
                      "e.request_id") " WHERE e.type = 'fps_count' AND e.fps IS NOT NULL AND " FILTER_HOLDS
                                      " GROUP BY minute ORDER BY minute DESC LIMIT ?3");
    BindFilter(minutes, filter);
    // The limit counts minutes that have reports, 1440 of them, so with gaps in play they can
    // reach back further than a day.
    minutes.Bind(3, std::int64_t{24 * 60});
    Json answer = Json::array();
    while (minutes.Step()) {
        // The query's integer division numbers the minutes, and multiplying gives back the start
        // of the minute in milliseconds: 125000 becomes minute 2, then 120000.
        answer.push_back({{"time", minutes.Integer(0) * 60000},
                          {"fps", minutes.Real(1)},
                          {"reports", minutes.Integer(2)}});
    }
    // The query has to run newest first for its limit to cut off the old minutes; the reversal
    // restores time order.
    std::reverse(answer.begin(), answer.end());
    return answer;
}

std::optional<std::string> CrashRecording(Database& database, std::int64_t id) {
    // The recording is not stored separately: it is read again from the body of the request that
    // brought the crash. The flag spares that work for reports without one.
    Statement body(database, "SELECT r.body FROM crashes c JOIN requests r ON r.id = c.request_id WHERE "
                             "c.request_id = ?1 AND c.has_recording");
    body.Bind(1, id);
    if (!body.Step()) {
        return std::nullopt;
    }
    // The qualified name matters: unqualified, it would find this function in the inner namespace
    // first.
    return collector::CrashRecording(body.Text(0));
}

} // namespace collector::reports
