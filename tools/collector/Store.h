#pragma once
// Every request the game sent, kept in one SQLite file across restarts, with what it says read
// into tables the reports query. The file is bounded: past its size the oldest requests go, and
// are counted. A file that is not a store of this collector is refused and left as it is.
#include "tools/collector/Database.h"
#include "tools/collector/HttpRequest.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

namespace collector {

// The file cannot be used as the store; the message says which file and why.
class StoreRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Store {
public:
    // Marks the file as this collector's ("Cvlc"), beside the schema's version.
    static constexpr std::int32_t ApplicationId = 0x43766c63;
    static constexpr std::int32_t SchemaVersion = 1;

    // Opens the store, creating it when the file is missing or empty. Throws StoreRefused for a
    // file that is not an SQLite database, is damaged, or belongs to another program or schema.
    Store(const std::filesystem::path& file, std::uint64_t maxBytes);

    // Keeps the request as received at that time (Unix milliseconds), then drops the oldest
    // requests while the store holds more than its bound; the request just kept always stays.
    void Add(const HttpRequest& request, std::int64_t receivedMilliseconds);

    // Runs the reader on the store's connection, one reader or writer at a time.
    template <typename Reader> auto Read(Reader&& reader) {
        std::lock_guard lock(_mutex);
        return std::forward<Reader>(reader)(_database);
    }

    // The bytes the store's pages hold (free pages not counted).
    std::uint64_t UsedBytes();

private:
    // Throws StoreRefused unless the file is missing, empty, an empty database or a store of this schema.
    static void Inspect(const std::filesystem::path& file);
    void DropOldest();

    std::mutex _mutex;
    Database _database;
    std::uint64_t _maxBytes;
};

} // namespace collector
