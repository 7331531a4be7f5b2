/*
 * Turns a flat JSON object into a map of texts and answers lookups from that map and the process
 * environment. Get asks in a fixed order: dropped keys first, then the environment, then the map.
 * The environment is read again at each lookup, not copied at construction, so a variable changed
 * later shows in the next call. The factories differ just in what fills the map, and Current falls
 * back to an empty instance.
 */
#include "Settings.h"

#include "Errors.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vanta {

namespace {

// No separator is put between the parts, so the prefix must bring its own: "APP_" and "apiHost"
// give "APP_APIHOST". Keys that differ only in case share one variable.
std::string EnvironmentName(const std::string& prefix, const std::string& key) {
    std::string name = prefix;
    for (char c : key) {
        // toupper is undefined for negative values, which a plain char may hold, hence the cast to
        // unsigned char.
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

} // namespace

Settings::Settings(const std::string& jsonText, std::string environmentPrefix)
    : _environmentPrefix(std::move(environmentPrefix)) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(jsonText);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors and numbers out of range alike.
        throw FormatError(std::string("Settings are not valid JSON: ") + e.what());
    }
    if (!document.is_object()) {
        throw FormatError("Settings must be a JSON object");
    }
    for (const auto& [key, value] : document.items()) {
        // A null leaves no entry, so Keys omits the key and Get can still find it in the
        // environment.
        if (value.is_null()) {
            continue;
        }
        if (value.is_string()) {
            // dump() would keep the JSON quotes and escapes around a string; get gives the bare
            // text.
            _values[key] = value.get<std::string>();
        } else if (value.is_primitive()) {
            // 8080 becomes "8080" and true becomes "true".
            _values[key] = value.dump();
        } else {
            throw FormatError("Setting '" + key + "' must be a string, a number or a boolean");
        }
    }
}

Settings Settings::FromFile(const std::string& path, std::string environmentPrefix) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw IOError("Cannot read the settings file '" + path + "'");
    }
    std::ostringstream text;
    // An empty file leaves the text empty, which the parser then rejects, so it ends as a
    // FormatError and not as empty settings.
    text << file.rdbuf();
    try {
        return Settings(text.str(), std::move(environmentPrefix));
    } catch (const FormatError& e) {
        // Parsing knows nothing of the path, so the error is raised again with it in front.
        throw FormatError("Settings file '" + path + "': " + e.what());
    }
}

Settings Settings::FromEnvironment(std::string environmentPrefix) {
    Settings settings;
    settings._environmentPrefix = std::move(environmentPrefix);
    return settings;
}

std::vector<std::string> Settings::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : _values) {
        keys.push_back(key);
    }
    return keys;
}

std::optional<std::string> Settings::EnvironmentVariableOf(const std::string& key) const {
    // An empty prefix turns the environment off. Otherwise a key such as "path" would read the
    // system's own PATH.
    if (_environmentPrefix.empty()) {
        return std::nullopt;
    }
    std::string name = EnvironmentName(_environmentPrefix, key);
    if (!std::getenv(name.c_str())) {
        return std::nullopt;
    }
    return name;
}

void Settings::Drop(const std::string& key) {
    // The map is left alone, so Keys still lists a dropped key; Get checks this set before it
    // looks anywhere else.
    _dropped.insert(key);
}

std::optional<std::string> Settings::Get(const std::string& key) const {
    if (_dropped.contains(key)) {
        return std::nullopt;
    }
    if (!_environmentPrefix.empty()) {
        if (const char* value = std::getenv(EnvironmentName(_environmentPrefix, key).c_str())) {
            // Copied at once, because a later change of the environment may invalidate the pointer
            // from getenv.
            return std::string(value);
        }
    }
    auto found = _values.find(key);
    if (found == _values.end()) {
        return std::nullopt;
    }
    return found->second;
}

const Settings& Settings::Current() {
    // Static, so that the returned reference stays valid after the call.
    static const Settings empty;
    const Settings* installed = Installed<const Settings>::Get();
    return installed ? *installed : empty;
}

} // namespace vanta
