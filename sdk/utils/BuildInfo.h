#pragma once
// What a build records about itself, read from the text resource "BuildInfo" (JSON with the
// fields below, in this order) when the build carries one.
#include "platform/core/DateTime.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::tessel::buildutils {

struct BuildInfo {
    static constexpr std::string_view BuildInfoPath = "BuildInfo";
    // Gives the text of a resource by name, or nothing when there is none.
    using TextResourceLoader = std::function<std::optional<std::string>(std::string_view name)>;

    std::string BundleIdentifier;
    std::string BundleVersion;
    std::string SourceCodeVersion;
    std::string BuildJob;
    std::int32_t BuildNumber = 0;
    std::vector<std::string> BuildDefines;
    std::string MilestoneCodename;
    // A file time: 100 ns ticks since 1601-01-01 UTC.
    std::int64_t _buildTimestamp = 0;
    // The engine's development-build flag, given to Load; not part of the resource.
    bool IsDevelopmentBuild = false;

    // The "BuildInfo" resource, or the "Unknown" / "Manual build" placeholder when there is
    // none. A resource that is not a valid BuildInfo document raises vanta::FormatError.
    static BuildInfo Load(const TextResourceLoader& loadTextResource, bool isDevelopmentBuild);
    // Reads a BuildInfo document; members that are missing keep their empty values.
    static BuildInfo FromJson(std::string_view json, bool isDevelopmentBuild);
    std::string ToJson() const;

    // The timestamp as a local date-time; setting stores the file time of the given one.
    vanta::DateTime BuildTimestamp() const;
    void BuildTimestamp(const vanta::DateTime& value);

    // Eight "Label: value" lines joined by line feeds.
    std::string ToString() const;
};

} // namespace korvane::tessel::buildutils
