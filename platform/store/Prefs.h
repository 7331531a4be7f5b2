#pragma once
// The process-wide key-value store the game's code reads and writes, over the installed
// KeyValueStore, the way Clock serves time. Every call throws InvalidOperationError while no
// store is installed.
#include "KeyValueStore.h"

#include "platform/core/Installed.h"

namespace vanta {

class Prefs {
public:
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static std::int64_t GetInt(const std::string& key, std::int64_t defaultValue = 0);
    static bool HasKey(const std::string& key);
    static std::optional<StoredValue> Get(const std::string& key);
    static void SetString(const std::string& key, std::string value);
    static void SetInt(const std::string& key, std::int64_t value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Flushes the installed store.
    static void Save();
    // Keeps a value that could not be read under `key` + ".damaged" before anything is saved over
    // it; an earlier, different one keeps its side key and this one gets ".damaged.2", ".damaged.3"...
    // A value kept already is not copied again. Saves, and returns the side key holding the value.
    static std::string KeepDamaged(const std::string& key, const std::string& value);
};

template <> inline constexpr bool IsInstalledService<KeyValueStore> = true;

} // namespace vanta
