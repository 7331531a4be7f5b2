/*
 * Forwards calls to the KeyValueStore installed at that moment, looked up anew each time through
 * InstalledStore, so no reference to a replaced store is kept. KeepDamaged is built from the other
 * calls.
 */
#include "Prefs.h"

namespace vanta {

namespace {

KeyValueStore& InstalledStore() {
    return Installed<KeyValueStore>::Require("No key-value store is installed.");
}

} // namespace

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return InstalledStore().GetString(key, defaultValue);
}

std::int64_t Prefs::GetInt(const std::string& key, std::int64_t defaultValue) {
    return InstalledStore().GetInt(key, defaultValue);
}

bool Prefs::HasKey(const std::string& key) {
    return InstalledStore().HasKey(key);
}
std::optional<StoredValue> Prefs::Get(const std::string& key) {
    return InstalledStore().Get(key);
}
void Prefs::SetString(const std::string& key, std::string value) {
    InstalledStore().SetString(key, std::move(value));
}
void Prefs::SetInt(const std::string& key, std::int64_t value) {
    InstalledStore().SetInt(key, value);
}
void Prefs::DeleteKey(const std::string& key) {
    InstalledStore().DeleteKey(key);
}
void Prefs::DeleteAll() {
    InstalledStore().DeleteAll();
}
// For the key a it tries a.damaged, then a.damaged.2, until a name is free or already holds this
// value.
std::string Prefs::KeepDamaged(const std::string& key, const std::string& value) {
    const std::string first = key + ".damaged";
    std::string side = first;
    for (int number = 2; HasKey(side); ++number) {
        if (GetString(side) == value) {
            return side;
        }
        side = first + "." + std::to_string(number);
    }
    SetString(side, value);
    // Flushes everything pending, not just the copy, so the copy is on disk before the caller
    // overwrites the original.
    Save();
    return side;
}

void Prefs::Save() {
    InstalledStore().Flush();
}

} // namespace vanta
