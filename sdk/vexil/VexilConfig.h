#pragma once
// Where remote log entries go and how large they may be; fixed once built.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace korvane::tessel::vexil {

class VexilConfig {
public:
    // ArgumentNullError for an empty vexilURI or projectName (in that order), ArgumentError for a
    // maxLogSize of 0 or less.
    VexilConfig(std::string vexilURI, std::string projectName, std::int32_t maxLogSize,
                bool includePackageVersions, bool throwWhenLogTooLong, std::optional<std::string> version);

    // The production / development add-log address with its scheme replaced ("http" when none is
    // given) and no explicit port. An endpoint that is not configured stays as it is.
    static std::string MakeProductionEndpoint(const std::string& scheme);
    static std::string MakeDevelopmentEndpoint(const std::string& scheme);

    const std::string& VexilURI() const { return _vexilURI; }
    const std::string& ProjectName() const { return _projectName; }
    std::int32_t MaxLogSize() const { return _maxLogSize; }
    const std::optional<std::string>& Version() const { return _version; }
    bool IncludePackageVersions() const { return _includePackageVersions; }
    bool ThrowWhenLogTooLong() const { return _throwWhenLogTooLong; }

private:
    static std::string MakeUrlWithScheme(const std::string& scheme, const std::string& fullUrl);

    std::string _vexilURI;
    std::string _projectName;
    std::int32_t _maxLogSize;
    bool _includePackageVersions;
    bool _throwWhenLogTooLong;
    std::optional<std::string> _version;
};

using VexilConfigPtr = std::shared_ptr<const VexilConfig>;

} // namespace korvane::tessel::vexil
