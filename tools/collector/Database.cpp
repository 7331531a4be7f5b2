/*
 * Wraps an SQLite connection and its prepared statements, turning error codes into DatabaseError.
 * Execute runs SQL for its effect, Integer and TextOf fetch one value, and a Statement is bound,
 * stepped and read column by column. A Statement refers to its Database and must be destroyed
 * before it. Parameters count from 1, columns from 0.
 */
#include "tools/collector/Database.h"

#include "platform/store/ImmutableFileUri.h"

#include <sqlite3.h>

namespace collector {

// Unchanging opens the file read-only through an immutable URI; other access may create it. SQLite
// reads the contents later, so a file that is no database usually fails at the first query
// instead.
Database::Database(const std::filesystem::path& file, Access access) {
    const int code =
        access == Access::Unchanging
            ? sqlite3_open_v2(vanta::ImmutableFileUri(file.string()).c_str(), &_db,
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
            : sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        // SQLite mostly hands out a connection even when opening fails. The message must be copied
        // before closing it, and closing happens here because the destructor does not run after a
        // throwing constructor.
        const std::string reason = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
        sqlite3_close(_db);
        _db = nullptr;
        throw DatabaseError("cannot open " + file.string() + ": " + reason, code & 0xff);
    }
}

Database::~Database() {
    sqlite3_close(_db);
}

// Always throws, and must follow the failed call directly, as another call could replace the
// message. The mask keeps the primary code: extended code 266 becomes 10, an I/O error.
void Database::Fail(int code, const std::string& doing) const {
    throw DatabaseError(doing + ": " + sqlite3_errmsg(_db), code & 0xff);
}

// May hold several statements separated by semicolons; rows they return are ignored.
void Database::Execute(const std::string& sql) {
    const int code = sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        Fail(code, sql);
    }
}

// No row and a NULL both give 0.
std::int64_t Database::Integer(const std::string& sql) {
    Statement statement(*this, sql);
    return statement.Step() ? statement.Integer(0) : 0;
}

std::string Database::TextOf(const std::string& sql) {
    Statement statement(*this, sql);
    return statement.Step() ? statement.Text(0) : std::string();
}

// Only the first statement in the text is prepared; anything after it is ignored.
Database::Statement::Statement(Database& database, std::string_view sql) : _database(database) {
    const int code =
        sqlite3_prepare_v2(database._db, sql.data(), static_cast<int>(sql.size()), &_statement, nullptr);
    if (code != SQLITE_OK) {
        database.Fail(code, std::string(sql));
    }
}

Database::Statement::~Statement() {
    sqlite3_finalize(_statement);
}

Database::Statement& Database::Statement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(_statement, index, value);
    return *this;
}

Database::Statement& Database::Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go before Step.
    sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Database::Statement& Database::Statement::BindBlob(int index, std::string_view bytes) {
    sqlite3_bind_blob(_statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

Database::Statement& Database::Statement::Bind(int index, const std::optional<std::string>& text) {
    if (text) {
        return Bind(index, std::string_view(*text));
    }
    sqlite3_bind_null(_statement, index);
    return *this;
}

Database::Statement& Database::Statement::Bind(int index, const std::optional<std::int64_t>& value) {
    if (value) {
        return Bind(index, *value);
    }
    sqlite3_bind_null(_statement, index);
    return *this;
}

bool Database::Statement::Step() {
    const int code = sqlite3_step(_statement);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    // Relies on Fail throwing, as no value is returned here.
    _database.Fail(code, sqlite3_sql(_statement));
}

// For statements whose rows do not matter; afterwards it can be bound and run again.
void Database::Statement::Run() {
    Step();
    Reset();
}

void Database::Statement::Reset() {
    sqlite3_reset(_statement);
    // Resetting alone keeps the old values. Once cleared, a parameter that is not bound again is
    // NULL.
    sqlite3_clear_bindings(_statement);
}

bool Database::Statement::IsNull(int column) const {
    return sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

std::int64_t Database::Statement::Integer(int column) const {
    return sqlite3_column_int64(_statement, column);
}

double Database::Statement::Real(int column) const {
    return sqlite3_column_double(_statement, column);
}

// Read with its length, so zero bytes inside the text survive. NULL and empty both give an empty
// string; OptionalText tells them apart.
std::string Database::Statement::Text(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(_statement, column));
    return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)))
                 : std::string();
}

std::optional<std::string> Database::Statement::OptionalText(int column) const {
    return IsNull(column) ? std::nullopt : std::optional<std::string>(Text(column));
}

} // namespace collector
