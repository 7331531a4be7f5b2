#include "Prefs.h"

#include "platform/core/Errors.h"
#include "platform/core/FaultPoint.h"

#include <exception>

namespace vanta {

namespace {

KeyValueStore* installed = nullptr;

KeyValueStore& Store() {
    if (!installed) {
        throw InvalidOperationError("No key-value store is installed; call Prefs::Install first.");
    }
    return *installed;
}

} // namespace

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}

std::int64_t Prefs::GetInt(const std::string& key, std::int64_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}

bool Prefs::HasKey(const std::string& key) {
    return Store().HasKey(key);
}
std::optional<StoredValue> Prefs::Get(const std::string& key) {
    return Store().Get(key);
}
void Prefs::SetString(const std::string& key, std::string value) {
    Store().SetString(key, std::move(value));
}
void Prefs::SetInt(const std::string& key, std::int64_t value) {
    Store().SetInt(key, value);
}
void Prefs::DeleteKey(const std::string& key) {
    Store().DeleteKey(key);
}
void Prefs::DeleteAll() {
    Store().DeleteAll();
}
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
    Save();
    return side;
}

void Prefs::Save() {
    Store().Flush();
    FaultPoint::Pass("save");
}

Prefs::CommitScope::CommitScope() : _store(Store()), _unwinding(std::uncaught_exceptions()) {
    _store.HoldFlushes();
}

Prefs::CommitScope::~CommitScope() noexcept(false) {
    _store.ReleaseFlushes(std::uncaught_exceptions() == _unwinding);
}

void Prefs::Install(KeyValueStore* store) {
    installed = store;
}
KeyValueStore* Prefs::Installed() {
    return installed;
}

ScopedPrefs::ScopedPrefs(KeyValueStore& store) : _previous(installed) {
    installed = &store;
}
ScopedPrefs::~ScopedPrefs() {
    installed = _previous;
}

} // namespace vanta
