/*
 * Builds the build record from a JSON text resource, writes it back as JSON or as readable lines,
 * and converts its timestamp. Load asks the given loader for the text and hands it to FromJson, or
 * fills in placeholders when there is no loader or no text. The timestamp is kept as a raw file
 * time and loaded without a range check; that check comes when it is read as a date-time.
 */
#include "BuildInfo.h"

#include "platform/core/Errors.h"

#include <nlohmann/json.hpp>

namespace korvane::tessel::buildutils {

namespace {

// Ticks from 0001-01-01 to 1601-01-01, where file times start.
constexpr std::int64_t FileTimeOffset = 504'911'232'000'000'000LL;

// A missing or null member leaves target as it was; a value of the wrong type throws a JSON
// exception, which FromJson turns into a FormatError.
template <typename T> void ReadMember(const nlohmann::json& document, const char* name, T& target) {
    if (const auto member = document.find(name); member != document.end() && !member->is_null()) {
        member->get_to(target);
    }
}

} // namespace

BuildInfo BuildInfo::Load(const TextResourceLoader& loadTextResource, bool isDevelopmentBuild) {
    if (loadTextResource) {
        // An empty text still counts as a resource: it goes to the parser and fails there rather
        // than giving the placeholder.
        if (std::optional<std::string> text = loadTextResource(BuildInfoPath)) {
            return FromJson(*text, isDevelopmentBuild);
        }
    }
    BuildInfo info;
    info.BundleIdentifier = info.BundleVersion = info.SourceCodeVersion = info.MilestoneCodename = "Unknown";
    info.BuildJob = "Manual build";
    info.BuildNumber = -1;
    info.BuildDefines = {"UNKNOWN", "UNKNOWN", "UNKNOWN"};
    info._buildTimestamp = 0;
    info.IsDevelopmentBuild = isDevelopmentBuild;
    return info;
}

BuildInfo BuildInfo::FromJson(std::string_view json, bool isDevelopmentBuild) {
    BuildInfo info;
    info.IsDevelopmentBuild = isDevelopmentBuild;
    try {
        const nlohmann::json document = nlohmann::json::parse(json);
        // find on an array or a number gives end(), so without this check such a document would
        // pass as a record of empty fields.
        if (!document.is_object()) {
            throw vanta::FormatError("BuildInfo resource is not a JSON object");
        }
        ReadMember(document, "BundleIdentifier", info.BundleIdentifier);
        ReadMember(document, "BundleVersion", info.BundleVersion);
        ReadMember(document, "SourceCodeVersion", info.SourceCodeVersion);
        ReadMember(document, "BuildJob", info.BuildJob);
        ReadMember(document, "BuildNumber", info.BuildNumber);
        ReadMember(document, "BuildDefines", info.BuildDefines);
        ReadMember(document, "MilestoneCodename", info.MilestoneCodename);
        ReadMember(document, "_buildTimestamp", info._buildTimestamp);
    } catch (const nlohmann::json::exception& e) {
        throw vanta::FormatError(std::string("BuildInfo resource cannot be read: ") + e.what());
    }
    return info;
}

std::string BuildInfo::ToJson() const {
    // ordered_json keeps the insertion order, where plain json would sort the keys.
    nlohmann::ordered_json document;
    document["BundleIdentifier"] = BundleIdentifier;
    document["BundleVersion"] = BundleVersion;
    document["SourceCodeVersion"] = SourceCodeVersion;
    document["BuildJob"] = BuildJob;
    document["BuildNumber"] = BuildNumber;
    document["BuildDefines"] = BuildDefines;
    document["MilestoneCodename"] = MilestoneCodename;
    document["_buildTimestamp"] = _buildTimestamp;
    return document.dump();
}

vanta::DateTime BuildInfo::BuildTimestamp() const {
    // The offset is taken from the limit instead of being added to the timestamp, so the
    // comparison itself cannot overflow.
    if (_buildTimestamp < 0 || _buildTimestamp > vanta::DateTime::MaxTicks - FileTimeOffset) {
        throw vanta::ArgumentOutOfRangeError("fileTime", "Not a valid file time.");
    }
    return vanta::DateTime(_buildTimestamp + FileTimeOffset, vanta::DateTimeKind::Utc).ToLocalTime();
}

void BuildInfo::BuildTimestamp(const vanta::DateTime& value) {
    const vanta::DateTime utc = value.Kind() == vanta::DateTimeKind::Utc ? value : value.ToUniversalTime();
    if (utc.Ticks() < FileTimeOffset) {
        throw vanta::ArgumentOutOfRangeError("value", "Not a valid file time.");
    }
    // One second after 1601-01-01 UTC is stored as 10,000,000.
    _buildTimestamp = utc.Ticks() - FileTimeOffset;
}

std::string BuildInfo::ToString() const {
    std::string defines;
    for (std::size_t i = 0; i < BuildDefines.size(); ++i) {
        if (i > 0)
            defines += ", ";
        defines += BuildDefines[i];
    }
    return "BundleIdentifier: " + BundleIdentifier + "\nBundleVersion: " + BundleVersion +
           "\nSourceCodeVersion: " + SourceCodeVersion + "\nBuildJob: " + BuildJob +
           "\nIsDevelopmentBuild: " + (IsDevelopmentBuild ? "True" : "False") +
           "\nBuildNumber: " + std::to_string(BuildNumber) + "\nBuildDefines: " + defines +
           "\nMilestoneCodename: " + MilestoneCodename;
}

} // namespace korvane::tessel::buildutils
