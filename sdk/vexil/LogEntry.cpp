/*
 * Implements indexed access, lookup and update over an entry's pair storage. Lookup and update
 * scan the used pairs in order and compare keys without case.
 */
#include "sdk/vexil/LogEntry.h"

#include <algorithm>
#include <cctype>

namespace korvane::tessel::vexil {

namespace {
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}
} // namespace

const LogParameter& LogEntry::operator[](std::int32_t index) const {
    // The bound is the storage size, not _count, so unused slots can be read too.
    if (!_parameters || index < 0 || static_cast<std::size_t>(index) >= _parameters->size()) {
        throw vanta::IndexOutOfRangeError();
    }
    return (*_parameters)[static_cast<std::size_t>(index)];
}

std::optional<std::string> LogEntry::Get(const std::string& key) const {
    for (const auto& [name, value] : *this) {
        if (EqualsIgnoreCase(name, key)) {
            return value;
        }
    }
    return std::nullopt;
}

void LogEntry::Set(const std::string& key, std::string value) {
    for (std::int32_t i = 0; i < _count; ++i) {
        auto& pair = (*_parameters)[static_cast<std::size_t>(i)];
        if (EqualsIgnoreCase(pair.first, key)) {
            // Writes into the shared storage, so copies of this entry that still share it see the
            // new value.
            pair.second = std::move(value);
            return;
        }
    }
    if (!_parameters || static_cast<std::size_t>(_count) == _parameters->size()) {
        // A full storage of 5 pairs becomes 9 slots. The new storage belongs to this entry alone,
        // while copies keep the old one.
        auto grown = std::make_shared<LogParameters>(static_cast<std::size_t>(_count) + 4);
        if (_parameters) {
            std::copy_n(_parameters->begin(), _count, grown->begin());
        }
        _parameters = std::move(grown);
    }
    (*_parameters)[static_cast<std::size_t>(_count)] = {key, std::move(value)};
    ++_count;
}

} // namespace korvane::tessel::vexil
