/*
 * Validates the settings for remote logging and derives the service addresses. The constructor
 * throws on unusable values, so a finished object has a non-empty address and project and a
 * positive size limit. Both endpoint makers pass their address through MakeUrlWithScheme.
 */
#include "sdk/vexil/VexilConfig.h"

#include "platform/core/Errors.h"
#include "platform/core/Uri.h"
#include "platform/net/Endpoints.h"
#include "sdk/vexil/VexilConsts.h"

namespace korvane::tessel::vexil {

VexilConfig::VexilConfig(std::string vexilURI, std::string projectName, std::int32_t maxLogSize,
                         bool includePackageVersions, bool throwWhenLogTooLong,
                         std::optional<std::string> version)
    : _vexilURI(std::move(vexilURI)), _projectName(std::move(projectName)), _maxLogSize(maxLogSize),
      _includePackageVersions(includePackageVersions), _throwWhenLogTooLong(throwWhenLogTooLong),
      _version(std::move(version)) {
    // The checks read the members because the parameters have already been moved from.
    if (_vexilURI.empty()) {
        throw vanta::ArgumentNullError("vexilURI can not be null or empty!");
    }
    if (_projectName.empty()) {
        throw vanta::ArgumentNullError("projectName can not be null or empty!");
    }
    // The backend converts this limit to std::size_t, where a negative value would become a huge
    // one.
    if (_maxLogSize <= 0) {
        throw vanta::ArgumentError("MaxLogSize must be greater than 0");
    }
}

std::string VexilConfig::MakeProductionEndpoint(const std::string& scheme) {
    return MakeUrlWithScheme(scheme, VexilConsts::ProductionEndpoint());
}

std::string VexilConfig::MakeDevelopmentEndpoint(const std::string& scheme) {
    return MakeUrlWithScheme(scheme, VexilConsts::DevelopmentEndpoint());
}

std::string VexilConfig::MakeUrlWithScheme(const std::string& scheme, const std::string& fullUrl) {
    // A real scheme on the marker of an unset endpoint would send requests to its key as a host.
    if (vanta::Endpoints::UnsetEndpointOf(fullUrl)) {
        return fullUrl;
    }
    vanta::UriBuilder builder{vanta::Uri(fullUrl)};
    builder.Scheme = scheme.empty() ? "http" : scheme;
    // Leaves the port out of the result, so a port 8080 in the setting is not carried over to the
    // new scheme.
    builder.Port = -1;
    return builder.ToString();
}

} // namespace korvane::tessel::vexil
