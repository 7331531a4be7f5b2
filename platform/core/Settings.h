#pragma once
// Deployment settings (endpoint origins, hosts): a flat JSON object from a settings file, where
// each key can be overridden by the environment variable <prefix><KEY in upper case>.
#include "Installed.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vanta {

class Settings {
public:
    // No values and no environment prefix: every lookup is unset.
    Settings() = default;
    // Values from a JSON object text. Strings are kept as they are, numbers and booleans as their
    // JSON text, null as unset; nested objects or arrays raise FormatError.
    Settings(const std::string& jsonText, std::string environmentPrefix);
    // Raises IOError when the file cannot be read, FormatError when it is not a JSON object.
    static Settings FromFile(const std::string& path, std::string environmentPrefix);
    // Settings with nothing from a file, only the environment.
    static Settings FromEnvironment(std::string environmentPrefix);

    // The environment variable wins over the file; an empty environment value counts as set.
    std::optional<std::string> Get(const std::string& key) const;
    // The keys the settings text gives a value, so that a misspelt one can be told.
    std::vector<std::string> Keys() const;
    // The environment variable that overrides the key, when it is set.
    std::optional<std::string> EnvironmentVariableOf(const std::string& key) const;
    // From now on the key reads as unset, whatever the file or the environment hold.
    void Drop(const std::string& key);

    // The installed settings; empty settings when none are installed.
    static const Settings& Current();

private:
    std::map<std::string, std::string> _values;
    std::string _environmentPrefix;
    std::set<std::string> _dropped;
};

// Read only: installed as ScopedInstall<const Settings>.
template <> inline constexpr bool IsInstalledService<const Settings> = true;

} // namespace vanta
