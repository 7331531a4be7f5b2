#pragma once
// Turns an entry into the service's body (a header block of "key": "value" lines, a blank line,
// the log text), moves the user id into the query and hands both to the transport.
#include "sdk/vexil/IVexilBackend.h"
#include "sdk/vexil/IVexilManager.h"
#include "sdk/vexil/VexilConfig.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane::tessel::vexil {

class VexilManager : public IVexilManager {
public:
    static constexpr std::string_view PackagesVersionsResource = "UsedPacketsDump";
    // Gives the text of a resource by name, or nothing when there is none.
    using TextResourceLoader = std::function<std::optional<std::string>(std::string_view name)>;

    // ArgumentNullError naming "config" or "backend". With IncludePackageVersions the package list
    // is read from the resource (through the engine's resources unless a loader is given); a
    // resource that is not JSON raises the reader's error.
    VexilManager(VexilConfigPtr config, IVexilBackendPtr backend,
                 const TextResourceLoader& loadTextResource = {});

    zelotasks::IZeloTaskPtr<> Send(const LogEntry& entry) override;
    zelotasks::IZeloTaskPtr<> Send(const std::vector<std::uint8_t>& logBody,
                                   const std::optional<std::string>& logType,
                                   const std::optional<std::string>& uid) override;

    // The (package, version) pairs read at construction; nullopt when none were loaded.
    const std::optional<std::vector<std::pair<std::string, std::string>>>& PackagesVersions() const {
        return _packagesVersions;
    }

private:
    void LoadPackagesVersions(const TextResourceLoader& loadTextResource);

    VexilConfigPtr _config;
    IVexilBackendPtr _backend;
    std::optional<std::vector<std::pair<std::string, std::string>>> _packagesVersions;
};

} // namespace korvane::tessel::vexil
