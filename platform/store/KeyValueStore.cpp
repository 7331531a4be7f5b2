/*
 * Keeps string and integer values in memory over one SQLite table. Open takes the directory lock,
 * then checks and loads the database, and starts over with an empty file when the old one proves
 * damaged. Getters answer from _values; setters and deletes change _values at once and note the
 * change in _pending or _clearPending, so reads see changes that are not on disk yet. Flush hands
 * those notes to Database::Commit, which writes them in one transaction, and the destructor
 * flushes once more before the connection and then the lock are let go.
 */
#include "KeyValueStore.h"

#include "DataDirectoryLock.h"
#include "ImmutableFileUri.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"

#include <sqlite3.h>

#include <ctime>

namespace vanta {

namespace {

// An extended SQLite code carries its primary code in the low byte: SQLITE_CORRUPT_VTAB is 267,
// and 267 & 0xff is 11, SQLITE_CORRUPT. Masking makes such variants count as damage too.
bool IsDamage(int resultCode) {
    int primary = resultCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Owns one prepared statement and finalises it on destruction. Copying is off, since two owners
// would finalise the same statement twice. One that was never prepared stays null, which
// sqlite3_finalize ignores.
class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // sqlite3_prepare_v2 writes the handle straight through this pointer without finalising one
    // already there, so a Statement must be prepared just once.
    sqlite3_stmt** Out() { return &_stmt; }
    sqlite3_stmt* Get() const { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
};

// sqlite3_close refuses with SQLITE_BUSY while a statement is still unfinalised, so the statements
// of a connection must be gone before this runs.
struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

// Wall time even under a virtual clock: the name is for a person looking at the directory later.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Renames the store file and its journal files to one unused timestamped name; returns it.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    std::string aside = base;
    // The stamp counts whole seconds, so a second move within the same second finds its name taken
    // and tries the base with -2, then -3. The journal names are tested too, because the renames
    // below would replace a file already there.
    for (int n = 2; fs::exists(aside) || fs::exists(aside + "-wal") || fs::exists(aside + "-shm"); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    // SQLite finds the journal files by the database name plus -wal or -shm, so the suffix goes
    // after the new name. The moved set still opens as one database, and no old log stays behind
    // to be taken for the new file's.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::path from = file.string() + suffix;
        std::error_code error;
        if (!fs::exists(from, error)) {
            continue;
        }
        fs::rename(from, aside + suffix, error);
        if (error) {
            throw IOError("Cannot move the damaged key-value store file " + from.string() + " aside to " +
                          aside + suffix + ": " + error.message());
        }
    }
    return aside;
}

} // namespace

// One SQLite connection with its prepared statements. The constructor leaves a checked database or
// throws: DamagedStoreError when the content cannot serve as a store, IOError for other SQLite
// failures. Commit needs ReadWrite, since the other modes return before its statements are
// prepared.
class KeyValueStore::Database {
public:
    // Unchanging: nobody has the file open, so it is read without making journal files beside it.
    enum class Access { ReadWrite, ReadOnly, Unchanging };

    explicit Database(std::string path, Access access = Access::ReadWrite) : _path(std::move(path)) {
        sqlite3* db = nullptr;
        int rc =
            access == Access::Unchanging ? sqlite3_open_v2(ImmutableFileUri(_path).c_str(), &db,
                                                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
            : access == Access::ReadOnly
                ? sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr)
                : sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // A failed sqlite3_open_v2 usually still gives a handle. It is owned before the result is
        // checked, so that it gets closed and Fail can read its message.
        _db.reset(db);
        if (rc != SQLITE_OK) {
            Fail(rc, "Cannot open the key-value store");
        }
        // A reader creates no table. When prefs is absent, _hasTable stays false and LoadAll gives
        // an empty map instead of failing on the query.
        if (access != Access::ReadWrite) {
            CheckIntegrity();
            _hasTable = CheckSchema();
            return;
        }
        // Judged before the journal mode is set, which would change a foreign file's header.
        CheckIntegrity();
        // The result is not needed here: a foreign schema throws, and a missing table, as in a new
        // empty file, is created below.
        CheckSchema();
        Exec("PRAGMA journal_mode=WAL");
        // Every commit reaches the disk before Flush returns.
        Exec("PRAGMA synchronous=FULL");
        Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)");
        _hasTable = true;
        // IMMEDIATE takes the write lock at the start rather than at the first change, so a busy
        // database fails before anything is changed.
        Prepare(_begin, "BEGIN IMMEDIATE");
        Prepare(_commit, "COMMIT");
        Prepare(_rollback, "ROLLBACK");
        Prepare(_deleteAll, "DELETE FROM prefs");
        Prepare(_delete, "DELETE FROM prefs WHERE key = ?1");
        // The value column has no declared type, so SQLite keeps each value's own kind, text or integer.
        Prepare(_upsert, "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                         "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    }

    std::map<std::string, StoredValue> LoadAll() {
        if (!_hasTable) {
            return {};
        }
        Statement select;
        Prepare(select, "SELECT key, value FROM prefs");
        std::map<std::string, StoredValue> values;
        int rc;
        while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
            sqlite3_stmt* row = select.Get();
            std::string key = Text(row, 0);
            // The type is asked before the value is read as text, because SQLite leaves the type
            // undefined after a conversion. A value that is not an integer, such as a real number,
            // comes back as text, and NULL as an empty string.
            if (sqlite3_column_type(row, 1) == SQLITE_INTEGER) {
                values.emplace(std::move(key), static_cast<std::int64_t>(sqlite3_column_int64(row, 1)));
            } else {
                values.emplace(std::move(key), Text(row, 1));
            }
        }
        // The loop ends on whatever is not a row. SQLITE_DONE alone means the table was read to
        // its end, so a partial map is never returned.
        if (rc != SQLITE_DONE) {
            Fail(rc, "Cannot read the key-value store");
        }
        return values;
    }

    // The clear runs before the changes, so a key set after DeleteAll survives it. With clearAll
    // and the changes a = 1 and b = nullopt, the table is emptied, a is inserted, and the delete
    // of b matches no row.
    void Commit(bool clearAll, const std::map<std::string, std::optional<StoredValue>>& changes) {
        // Stays outside the try: when BEGIN fails there is no transaction to roll back.
        Run(_begin);
        try {
            if (clearAll) {
                Run(_deleteAll);
            }
            for (const auto& [key, value] : changes) {
                if (!value) {
                    BindText(_delete, 1, key);
                    Run(_delete);
                    continue;
                }
                BindText(_upsert, 1, key);
                if (const auto* text = std::get_if<std::string>(&*value)) {
                    BindText(_upsert, 2, *text);
                } else {
                    sqlite3_bind_int64(_upsert.Get(), 2, std::get<std::int64_t>(*value));
                }
                Run(_upsert);
            }
            Run(_commit);
        } catch (...) {
            // A failed COMMIT may already have rolled back on its own.
            if (!sqlite3_get_autocommit(_db.get())) {
                // Stepped directly and not through Run, which could throw and replace the error
                // being passed on.
                sqlite3_step(_rollback.Get());
                sqlite3_reset(_rollback.Get());
            }
            throw;
        }
    }

private:
    // The exception type steers the callers: Open moves the file aside on DamagedStoreError, while
    // an IOError, for a busy file say, passes through and leaves the file in place. The damage
    // message has no path, because Open and ReadEntries add it.
    [[noreturn]] void Fail(int rc, const std::string& what) const {
        std::string reason = _db ? sqlite3_errmsg(_db.get()) : sqlite3_errstr(rc);
        if (IsDamage(rc)) {
            throw DamagedStoreError(reason);
        }
        throw IOError(what + " " + _path + ": " + reason);
    }

    void Exec(const char* sql) {
        int rc = sqlite3_exec(_db.get(), sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            Fail(rc, "Cannot open the key-value store");
        }
    }

    // Opening does not read the file's content yet, so a file that is no database shows up here,
    // from preparing or stepping the check. quick_check gives the single row ok, or rows naming
    // problems, the first of which goes into the message.
    void CheckIntegrity() {
        Statement check;
        Prepare(check, "PRAGMA quick_check");
        int rc = sqlite3_step(check.Get());
        if (rc != SQLITE_ROW) {
            Fail(rc, "Cannot check the key-value store");
        }
        std::string verdict = Text(check.Get(), 0);
        if (verdict != "ok") {
            throw DamagedStoreError("integrity check: " + verdict);
        }
    }

    // Whether the prefs table is there. A database holding anything else is some other program's
    // file, which must neither be written into nor stop the game.
    bool CheckSchema() {
        bool hasTable = false;
        Statement objects;
        Prepare(objects, "SELECT type, name, tbl_name FROM sqlite_schema");
        int rc;
        while ((rc = sqlite3_step(objects.Get())) == SQLITE_ROW) {
            const std::string type = Text(objects.Get(), 0);
            const std::string name = Text(objects.Get(), 1);
            // The text primary key makes SQLite add an index of its own, sqlite_autoindex_prefs_1,
            // so that name is accepted beside the table. Without this the store would refuse its
            // own file on the second opening.
            const bool ours = (type == "table" && name == "prefs") ||
                              (type == "index" && Text(objects.Get(), 2) == "prefs" &&
                               name.starts_with("sqlite_autoindex_prefs_"));
            if (!ours) {
                throw DamagedStoreError("it is a database of another schema, holding the " + type + " '" +
                                        name + "'");
            }
            hasTable = hasTable || type == "table";
        }
        if (rc != SQLITE_DONE) {
            Fail(rc, "Cannot read the schema of the key-value store");
        }
        if (!hasTable) {
            return false;
        }
        Statement columns;
        Prepare(columns, "SELECT name FROM pragma_table_info('prefs')");
        std::string names;
        while ((rc = sqlite3_step(columns.Get())) == SQLITE_ROW) {
            // The names are joined in column order, so a table declared with value before key
            // gives "value, key" and is refused as well.
            names += (names.empty() ? "" : ", ") + Text(columns.Get(), 0);
        }
        if (rc != SQLITE_DONE) {
            Fail(rc, "Cannot read the schema of the key-value store");
        }
        if (names != "key, value") {
            throw DamagedStoreError("it is a database of another schema, its prefs table has the columns (" +
                                    names + ")");
        }
        return true;
    }

    void Prepare(Statement& statement, const char* sql) {
        int rc = sqlite3_prepare_v2(_db.get(), sql, -1, statement.Out(), nullptr);
        if (rc != SQLITE_OK) {
            Fail(rc, "Cannot open the key-value store");
        }
    }

    // The length is passed explicitly, so text with zero bytes inside is stored whole. The index
    // counts from 1, to match ?1 and ?2.
    static void BindText(Statement& statement, int index, const std::string& text) {
        // Static: the text outlives the step that reads it, and bindings are cleared right after.
        sqlite3_bind_text64(statement.Get(), index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }

    static std::string Text(sqlite3_stmt* row, int column) {
        // The text is fetched before its length, since the fetch may convert the value to UTF-8
        // and the byte count must be that of the converted text. An SQL NULL gives a null pointer.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)))
                    : std::string();
    }

    // Runs a statement that yields no rows and leaves it ready for reuse. A failure here is a
    // plain IOError, damage codes included.
    void Run(Statement& statement) {
        int rc = sqlite3_step(statement.Get());
        // The message is copied before the reset, and reset and clearing come before the throw, so
        // a later flush can bind and run the statement again after a failure.
        std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(_db.get());
        sqlite3_reset(statement.Get());
        sqlite3_clear_bindings(statement.Get());
        if (rc != SQLITE_DONE) {
            throw IOError("Cannot save the key-value store " + _path + ": " + error);
        }
    }

    std::string _path;
    bool _hasTable = false;
    // Declared before the statements, so they are finalised before the connection closes.
    std::unique_ptr<sqlite3, ConnectionCloser> _db;
    Statement _begin, _commit, _rollback, _deleteAll, _delete, _upsert;
};

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& dataDirectory) {
    std::error_code error;
    // Absolute, so SQLite never reads a directory named "file:..." as a URI with options.
    const auto directory = std::filesystem::absolute(dataDirectory, error);
    if (!error) {
        std::filesystem::create_directories(directory, error);
    }
    if (error) {
        throw IOError("Cannot create the data directory " + dataDirectory.string() + ": " + error.message());
    }
    // Taken before the database is touched. Otherwise a second process could open the file, or
    // even move it aside, while the first is using it.
    auto lock = std::make_unique<DataDirectoryLock>(directory, LockFileName);
    const auto file = directory / FileName;
    std::unique_ptr<Database> database;
    std::map<std::string, StoredValue> values;
    try {
        database = std::make_unique<Database>(file.string());
        values = database->LoadAll();
    } catch (const DamagedStoreError& damage) {
        // Closes the connection when LoadAll was what threw, since moving the files of an open
        // SQLite database can corrupt it. When the constructor threw, the pointer is still null.
        database.reset();
        auto aside = MoveAside(file);
        ConsoleLog::LogError("The key-value store file " + file.string() + " is damaged (" + damage.what() +
                             "); it was moved to " + aside.string() + " and the store starts empty.");
        database = std::make_unique<Database>(file.string());
        values = database->LoadAll();
    }
    // The constructor is private, so std::make_unique cannot call it.
    auto store = std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(lock), std::move(database)));
    store->_values = std::move(values);
    return store;
}

std::vector<KeyValueStore::Entry> KeyValueStore::ReadEntries(const std::filesystem::path& dataDirectory) {
    const auto file = std::filesystem::absolute(dataDirectory) / FileName;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return {};
    }
    // While the game holds the store its journal files exist already; otherwise none are made.
    // A game that was killed leaves its last commits in the write-ahead log, which an unchanging
    // read would not see, so a log beside the file is read as well.
    const bool logLeft = std::filesystem::exists(file.string() + "-wal", error) &&
                         std::filesystem::exists(file.string() + "-shm", error);
    // ReadOnly goes through SQLite's locks and sees the write-ahead log. Unchanging skips both,
    // which gives right results just as long as nobody writes the file.
    const auto access = DataDirectoryLock::IsHeld(file.parent_path(), LockFileName) || logLeft
                            ? Database::Access::ReadOnly
                            : Database::Access::Unchanging;
    std::map<std::string, StoredValue> values;
    try {
        // The temporary connection closes at the end of this statement, before the entries are
        // built.
        values = Database(file.string(), access).LoadAll();
    } catch (const DamagedStoreError& damage) {
        throw DamagedStoreError("The key-value store file " + file.string() + " is damaged (" +
                                damage.what() + ")");
    }
    std::vector<Entry> entries;
    entries.reserve(values.size());
    for (auto& [key, value] : values) {
        // Map keys are const, so the key is copied while the value is moved.
        entries.push_back({key, std::move(value)});
    }
    return entries;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    // The new database passes the same checks and table creation as a file. It has no rows, so
    // _values needs no loading, and there is no directory to lock.
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(nullptr, std::make_unique<Database>(":memory:")));
}

// Members are destroyed in reverse order of declaration, so the database closes before the lock is
// released and the next holder finds the file closed.
KeyValueStore::KeyValueStore(std::unique_ptr<DataDirectoryLock> lock, std::unique_ptr<Database> database)
    : _lock(std::move(lock)), _database(std::move(database)) {}

// The flush runs while the database member is still alive. Its error is caught here because an
// exception leaving a destructor would end the process.
KeyValueStore::~KeyValueStore() {
    try {
        Flush();
    } catch (const std::exception& error) {
        ConsoleLog::LogError(std::string("The key-value store lost its unsaved changes: ") + error.what());
    }
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto found = _values.find(key);
    if (found == _values.end()) {
        return defaultValue;
    }
    const auto* text = std::get_if<std::string>(&found->second);
    return text ? *text : defaultValue;
}

std::int64_t KeyValueStore::GetInt(const std::string& key, std::int64_t defaultValue) const {
    auto found = _values.find(key);
    if (found == _values.end()) {
        return defaultValue;
    }
    // Kinds are not converted: a key holding the text 12 gives the default here, not the number
    // 12.
    const auto* number = std::get_if<std::int64_t>(&found->second);
    return number ? *number : defaultValue;
}

bool KeyValueStore::HasKey(const std::string& key) const {
    return _values.contains(key);
}

std::optional<StoredValue> KeyValueStore::Get(const std::string& key) const {
    auto found = _values.find(key);
    if (found == _values.end()) {
        return std::nullopt;
    }
    return found->second;
}

void KeyValueStore::SetString(const std::string& key, std::string value) {
    Set(key, std::move(value));
}

void KeyValueStore::SetInt(const std::string& key, std::int64_t value) {
    Set(key, value);
}

// An equal value is dropped, so saving unchanged state queues nothing. The kind counts in the
// comparison: the text 1 over the integer 1 is a change.
void KeyValueStore::Set(const std::string& key, StoredValue value) {
    auto found = _values.find(key);
    if (found != _values.end() && found->second == value) {
        return;
    }
    // Copied here and moved on the next line; in the other order _values would receive a
    // moved-from value.
    _values.insert_or_assign(key, value);
    _pending.insert_or_assign(key, std::move(value));
}

void KeyValueStore::DeleteKey(const std::string& key) {
    if (_values.erase(key) == 0) {
        return;
    }
    // Queued even for a key that was set since the last flush and never reached the table; the
    // DELETE then matches no row.
    _pending.insert_or_assign(key, std::nullopt);
}

void KeyValueStore::DeleteAll() {
    _values.clear();
    // The clear replaces the earlier changes. If they were kept, Commit would apply them after it
    // and bring deleted keys back.
    _pending.clear();
    _clearPending = true;
}

void KeyValueStore::Flush() {
    if (!HasPendingChanges()) {
        return;
    }
    _database->Commit(_clearPending, _pending);
    // Reached after Commit has returned. If it throws, both notes stay, and sending the same sets
    // and deletes again gives the same result.
    _pending.clear();
    _clearPending = false;
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [key, value] : _values) {
        keys.push_back(key);
    }
    return keys;
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(_values.size());
    for (const auto& [key, value] : _values) {
        entries.push_back({key, value});
    }
    return entries;
}

} // namespace vanta
