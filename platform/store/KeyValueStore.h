#pragma once
// The persistent key-value store: one SQLite file in the data directory. Reads come from memory;
// writes and deletes wait for Flush, which commits just the changed keys in one durable transaction.
#include "platform/core/Errors.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vanta {

class DataDirectoryLock;

// The store file cannot be read as a store: not a database, damaged, or a database of another
// schema. The message is the reason.
class DamagedStoreError : public IOError {
public:
    using IOError::IOError;
};

// A key holds either a string or an integer.
using StoredValue = std::variant<std::string, std::int64_t>;

class KeyValueStore {
public:
    struct Entry {
        std::string Key;
        StoredValue Value;
    };

    static constexpr const char* FileName = "prefs.sqlite";
    static constexpr const char* LockFileName = "prefs.lock";

    // Opens (creating when missing) the store of a data directory and holds the directory for this
    // process. A store file that is not a database or is damaged is moved aside, logged, and the store
    // starts empty. Throws IOError when another process holds the directory or the file cannot be used.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& dataDirectory);
    // The entries of a data directory's store, in key order, read without changing anything: no
    // directory, file or lock is made and a damaged file stays where it is. None without a store
    // file. Throws DamagedStoreError for a file that cannot be read as a store, IOError otherwise.
    static std::vector<Entry> ReadEntries(const std::filesystem::path& dataDirectory);
    // A store that lives only as long as the object, for tests.
    static std::unique_ptr<KeyValueStore> OpenInMemory();

    // Flushes what is still pending; a failure is logged, never thrown.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The default when the key is missing or holds the other kind.
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    std::int64_t GetInt(const std::string& key, std::int64_t defaultValue = 0) const;
    bool HasKey(const std::string& key) const;
    // The value of either kind; nullopt when the key is missing.
    std::optional<StoredValue> Get(const std::string& key) const;

    void SetString(const std::string& key, std::string value);
    void SetInt(const std::string& key, std::int64_t value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Commits the pending changes; durable once it returns. On failure throws IOError and keeps them,
    // so a later flush can retry. While flushes are held it only notes that one was asked for.
    void Flush();
    // Holds every flush until the matching release, so that changes saved one by one commit in one
    // transaction; holds nest. The last release flushes when one was asked for and `flush` is set;
    // otherwise the changes wait for the next flush.
    void HoldFlushes() { ++_flushHolds; }
    void ReleaseFlushes(bool flush);
    bool HasPendingChanges() const { return _clearPending || !_pending.empty(); }

    // In key order.
    std::vector<std::string> Keys() const;
    std::vector<Entry> Entries() const;

private:
    class Database;

    KeyValueStore(std::unique_ptr<DataDirectoryLock> lock, std::unique_ptr<Database> database);
    void Set(const std::string& key, StoredValue value);

    std::unique_ptr<DataDirectoryLock> _lock;
    std::unique_ptr<Database> _database;
    std::map<std::string, StoredValue> _values;
    // nullopt marks a delete.
    std::map<std::string, std::optional<StoredValue>> _pending;
    bool _clearPending = false;
    int _flushHolds = 0;
    bool _flushAsked = false;
};

} // namespace vanta
