/*
 * Keeps each request in SQLite together with the rows read out of it, and holds the file to a size
 * bound. Opening checks an existing file through a separate unchanging connection before the real
 * one is made, then creates the schema if the file has none. Add parses the request first, then
 * takes the mutex and, in a single transaction, inserts the request, its detail rows and the
 * player, and drops the oldest requests. The detail rows hang on the request by foreign key, so
 * deleting a request removes them too. The mutex guards the one connection that Add and Read
 * share.
 */
#include "tools/collector/Store.h"

#include "tools/collector/Received.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace collector {

namespace {

// AUTOINCREMENT never hands out an id again, so the order of ids is the order of arrival, on which
// dropping the oldest relies. The cascades clear the detail tables when a request goes; players
// and counters refer to no request and outlive it. A change here calls for a new SchemaVersion, as
// existing files are not altered.
constexpr const char* Schema = R"(
CREATE TABLE requests (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    received INTEGER NOT NULL,
    method TEXT NOT NULL,
    target TEXT NOT NULL,
    headers TEXT NOT NULL,
    body BLOB NOT NULL,
    uid TEXT,
    build TEXT,
    platform TEXT);
CREATE INDEX requests_received ON requests (received);
CREATE TABLE events (
    request_id INTEGER NOT NULL REFERENCES requests (id) ON DELETE CASCADE,
    type TEXT NOT NULL,
    session_id INTEGER,
    duration INTEGER,
    fps INTEGER,
    level INTEGER,
    reason TEXT);
CREATE INDEX events_request ON events (request_id);
CREATE INDEX events_type ON events (type);
CREATE TABLE logs (
    request_id INTEGER NOT NULL REFERENCES requests (id) ON DELETE CASCADE,
    title TEXT NOT NULL,
    logtype TEXT,
    message TEXT NOT NULL,
    stack TEXT NOT NULL);
CREATE INDEX logs_request ON logs (request_id);
CREATE INDEX logs_title ON logs (title);
CREATE TABLE crashes (
    request_id INTEGER PRIMARY KEY REFERENCES requests (id) ON DELETE CASCADE,
    what TEXT NOT NULL,
    level INTEGER,
    scene TEXT,
    stack TEXT NOT NULL,
    has_recording INTEGER NOT NULL);
-- The platform a player's remote-log entries name, for their statistics events, which name none.
CREATE TABLE players (uid TEXT PRIMARY KEY, platform TEXT);
CREATE TABLE counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);
)";

std::string HeadersJson(const HttpRequest& request) {
    nlohmann::json headers = nlohmann::json::array();
    for (const auto& [name, value] : request.Headers) {
        // Each header becomes a two-element array and not an object key, which keeps order and
        // repeated names.
        headers.push_back({name, value});
    }
    // Header bytes need not be valid UTF-8, and dump would throw on them by default; the replace
    // handler writes a replacement character instead, so the request can still be kept.
    return headers.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A transaction that rolls back unless committed.
class Transaction {
public:
    // IMMEDIATE takes the write lock at the start, so a conflict with another connection shows up
    // here and not halfway through the inserts.
    explicit Transaction(Database& database) : _database(database) { _database.Execute("BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!_committed) {
            // Calls SQLite directly and ignores the result, because an exception leaving a
            // destructor during unwinding would end the program.
            sqlite3_exec(_database.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    void Commit() {
        _database.Execute("COMMIT");
        // Set only after COMMIT went through, so a failed commit is still rolled back.
        _committed = true;
    }

private:
    Database& _database;
    bool _committed = false;
};

} // namespace

Store::Store(const std::filesystem::path& file, std::uint64_t maxBytes)
    : _database((Inspect(file), file)), _maxBytes(maxBytes) {
    // After Inspect, a different id can only mean a new or empty database. Tables and id are
    // written in one transaction, so an interrupted creation leaves an empty database that the
    // next start accepts, not a half-made store.
    if (_database.Integer("PRAGMA application_id") != ApplicationId) {
        Transaction transaction(_database);
        _database.Execute(Schema);
        _database.Execute("PRAGMA application_id = " + std::to_string(ApplicationId) +
                          "; PRAGMA user_version = " + std::to_string(SchemaVersion));
        transaction.Commit();
    }
    // The journal mode cannot be switched to WAL inside a transaction, so this follows the
    // creation.
    _database.TextOf("PRAGMA journal_mode = WAL");
    // SQLite leaves foreign keys off unless each connection asks for them, and without them the
    // cascades would not run. The timeout is in milliseconds, and the journal limit is 16 MiB.
    _database.Execute("PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON; PRAGMA busy_timeout = 5000; "
                      "PRAGMA journal_size_limit = 16777216");
}

void Store::Inspect(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error) || std::filesystem::file_size(file, error) == 0) {
        return;
    }
    // Looked at without writing, so that a refused file is left exactly as it was.
    Database database(file, Database::Access::Unchanging);
    const std::string name = file.string();
    const std::string leftAlone = ": refused, the file is left as it is (--db names another)";
    std::string check;
    try {
        // The first statement that has to read the file, so a file that is no database fails here.
        // Damage can surface either as an exception or as a text other than "ok", and both end in
        // a refusal; other errors pass through unchanged.
        check = database.TextOf("PRAGMA quick_check");
    } catch (const DatabaseError& failure) {
        if (failure.Code == SQLITE_NOTADB) {
            throw StoreRefused(name + " is not an SQLite database" + leftAlone);
        }
        if (failure.Code == SQLITE_CORRUPT) {
            throw StoreRefused(name + " is damaged (" + failure.what() + ")" + leftAlone);
        }
        throw;
    }
    if (check != "ok") {
        throw StoreRefused(name + " is damaged (" + check + ")" + leftAlone);
    }
    const std::int64_t application = database.Integer("PRAGMA application_id");
    // An id of 0 is SQLite's default. With no tables the database is empty and may be filled; with
    // tables it belongs to something else and is refused below.
    if (application == 0 && database.Integer("SELECT COUNT(*) FROM sqlite_master") == 0) {
        return;
    }
    if (application != ApplicationId) {
        throw StoreRefused(name + " is a database of another program, not a store of this collector" +
                           leftAlone);
    }
    const std::int64_t version = database.Integer("PRAGMA user_version");
    if (version != SchemaVersion) {
        throw StoreRefused(name + " is a store of another version of the collector (schema " +
                           std::to_string(version) + ", this one reads " + std::to_string(SchemaVersion) +
                           ")" + leftAlone);
    }
}

std::uint64_t Store::UsedBytes() {
    // Deleted rows leave their pages on the free list and the file does not shrink, so counting
    // the file's size would never show the effect of dropping. With 1000 pages, 200 of them free,
    // and 4096 bytes a page, this gives 3276800.
    const std::int64_t pages =
        _database.Integer("PRAGMA page_count") - _database.Integer("PRAGMA freelist_count");
    return static_cast<std::uint64_t>(pages * _database.Integer("PRAGMA page_size"));
}

void Store::Add(const HttpRequest& request, std::int64_t receivedMilliseconds) {
    const std::string path = request.Path();
    std::optional<std::vector<StatisticsEvent>> events;
    std::optional<RemoteLogEntry> entry;
    std::optional<CrashReport> crash;
    std::optional<std::string> uid, build, platform;
    if (path == "/event") {
        // Nothing is read from a body that cannot be parsed, yet the request itself is still
        // stored below. The first event's uid and build stand for the whole batch.
        events = ReadStatisticsEvents(request.Body);
        if (events && !events->empty()) {
            uid = events->front().Uid;
            build = events->front().Build;
        }
    } else if (path == "/addlog" && IsCrashReport(request)) {
        crash = ReadCrashReport(request);
        uid = crash->Uid;
        build = crash->Build;
        platform = crash->Platform;
    } else if (path == "/addlog") {
        entry = ReadRemoteLogEntry(request);
        uid = entry->Uid;
        build = entry->Build;
        platform = entry->Platform;
    }

    // Taken after the parsing, to keep readers waiting only for the database work. Declared before
    // the transaction, it is released after it, so a rollback also happens under the lock.
    std::lock_guard lock(_mutex);
    Transaction transaction(_database);
    Database::Statement insert(_database,
                               "INSERT INTO requests (received, method, target, headers, body, uid, "
                               "build, platform) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    // The request goes in first, as the detail rows need its id. The body is bound as a blob to
    // keep its bytes as they came.
    insert.Bind(1, receivedMilliseconds)
        .Bind(2, std::string_view(request.Method))
        .Bind(3, std::string_view(request.Target))
        .Bind(4, std::string_view(HeadersJson(request)))
        .BindBlob(5, request.Body)
        .Bind(6, uid)
        .Bind(7, build)
        .Bind(8, platform)
        .Run();
    // The connection's latest insert; the lock keeps another Add from slipping one in between.
    const std::int64_t id = sqlite3_last_insert_rowid(_database.Handle());
    if (events) {
        Database::Statement event(_database,
                                  "INSERT INTO events (request_id, type, session_id, duration, fps, "
                                  "level, reason) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        for (const auto& e : *events) {
            event.Bind(1, id)
                .Bind(2, std::string_view(e.Type))
                .Bind(3, e.SessionId)
                .Bind(4, e.Duration)
                .Bind(5, e.Fps)
                .Bind(6, e.Level)
                .Bind(7, e.Reason)
                .Run();
        }
    }
    if (entry) {
        Database::Statement(_database, "INSERT INTO logs (request_id, title, logtype, message, stack) "
                                       "VALUES (?1, ?2, ?3, ?4, ?5)")
            .Bind(1, id)
            .Bind(2, std::string_view(entry->Title))
            .Bind(3, entry->LogType)
            .Bind(4, std::string_view(entry->Message))
            .Bind(5, std::string_view(entry->Stack))
            .Run();
    }
    if (crash) {
        Database::Statement(_database, "INSERT INTO crashes (request_id, what, level, scene, stack, "
                                       "has_recording) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
            .Bind(1, id)
            .Bind(2, std::string_view(crash->What))
            .Bind(3, crash->Level)
            .Bind(4, crash->Scene)
            .Bind(5, std::string_view(crash->Stack))
            .Bind(6, std::int64_t{crash->HasRecording})
            .Run();
    }
    // A null platform leaves the known one in place: after a log entry naming "android", a
    // statistics event of the same player does not erase it.
    if (uid) {
        Database::Statement(_database,
                            "INSERT INTO players (uid, platform) VALUES (?1, ?2) ON CONFLICT (uid) "
                            "DO UPDATE SET platform = COALESCE(excluded.platform, players.platform)")
            .Bind(1, uid)
            .Bind(2, platform)
            .Run();
    }
    // Inside the transaction, so that the new request and the removals it forces become visible
    // together or not at all.
    DropOldest();
    transaction.Commit();
}

void Store::DropOldest() {
    std::int64_t dropped = 0;
    Database::Statement oldest(_database, "SELECT MIN(id), MAX(id) FROM requests");
    Database::Statement drop(_database, "DELETE FROM requests WHERE id = ?1");
    // Measured again after each deletion, since requests differ in size. With ids 5 to 8 over the
    // bound, 5 goes first, then 6 and 7 if needed; at 8 the lowest and highest ids are equal and
    // the loop stops, even if the store is still too large.
    while (UsedBytes() > _maxBytes) {
        oldest.Step();
        const std::int64_t first = oldest.Integer(0), last = oldest.Integer(1);
        // Ends the read before the deletion, and makes the next step compute the ids afresh.
        oldest.Reset();
        if (first == last) {
            break;
        }
        drop.Bind(1, first).Run();
        ++dropped;
    }
    if (dropped > 0) {
        // Adds to the running total: 12 dropped before and 3 now give 15.
        Database::Statement(_database,
                            "INSERT INTO counters (name, value) VALUES ('dropped', ?1) ON CONFLICT "
                            "(name) DO UPDATE SET value = value + excluded.value")
            .Bind(1, dropped)
            .Run();
    }
}

} // namespace collector
