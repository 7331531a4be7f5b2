#pragma once
// A thin hold on one SQLite connection: statements that bind, step and read their columns, and
// errors thrown as DatabaseError with SQLite's reason.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace collector {

class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const std::string& what, int code) : std::runtime_error(what), Code(code) {}
    // SQLite's primary result code.
    int Code;
};

class Database {
public:
    // Unchanging: read only, as a file nobody writes, so that not even a journal is touched.
    enum class Access { ReadWrite, Unchanging };

    // Opens for reading and writing, creating the file when missing, or only to look at it.
    explicit Database(const std::filesystem::path& file, Access access = Access::ReadWrite);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Execute(const std::string& sql);
    // The first column of the first row, for pragmas and counts.
    std::int64_t Integer(const std::string& sql);
    std::string TextOf(const std::string& sql);

    sqlite3* Handle() const { return _db; }

    class Statement {
    public:
        Statement(Database& database, std::string_view sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        Statement& Bind(int index, std::int64_t value);
        Statement& Bind(int index, std::string_view text);
        Statement& BindBlob(int index, std::string_view bytes);
        Statement& Bind(int index, const std::optional<std::string>& text);
        Statement& Bind(int index, const std::optional<std::int64_t>& value);
        // True while there is a row to read; false when done.
        bool Step();
        // Steps a statement that yields no row, then makes it ready to run again.
        void Run();
        void Reset();

        bool IsNull(int column) const;
        std::int64_t Integer(int column) const;
        double Real(int column) const;
        std::string Text(int column) const;
        std::optional<std::string> OptionalText(int column) const;

    private:
        Database& _database;
        sqlite3_stmt* _statement = nullptr;
    };

private:
    [[noreturn]] void Fail(int code, const std::string& doing) const;

    sqlite3* _db = nullptr;
};

} // namespace collector
