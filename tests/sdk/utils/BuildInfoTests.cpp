/*
 * Checks how build details are read from a JSON resource that a callback supplies, and what they
 * hold when the resource is absent. One test pins the placeholder values, the other writes a
 * document with ToJson, loads it back and compares text and timestamp. The development flag is
 * passed to Load beside the document.
 */
#include "sdk/utils/BuildInfo.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

using korvane::tessel::buildutils::BuildInfo;

TEST(BuildInfo, LoadWithoutResourceGivesThePlaceholder) {
    std::string requested;
    const BuildInfo info = BuildInfo::Load(
        [&](std::string_view name) -> std::optional<std::string> {
            requested = name;
            return std::nullopt;
        },
        true);
    EXPECT_EQ(requested, "BuildInfo");
    EXPECT_EQ(info.ToString(),
              "BundleIdentifier: Unknown\nBundleVersion: Unknown\nSourceCodeVersion: Unknown\n"
              "BuildJob: Manual build\nIsDevelopmentBuild: True\nBuildNumber: -1\n"
              "BuildDefines: UNKNOWN, UNKNOWN, UNKNOWN\nMilestoneCodename: Unknown");
    // Windows file time starts at 1601-01-01; the setter rejects the day before it.
    EXPECT_EQ(info.BuildTimestamp().ToUniversalTime(), vanta::DateTime(1601, 1, 1));
    EXPECT_EQ(BuildInfo::Load(nullptr, false).BuildNumber, -1);
}

TEST(BuildInfo, LoadsTheResourceDocument) {
    BuildInfo written;
    written.BundleIdentifier = "com.studio.carvella";
    written.BundleVersion = "1.2";
    written.BuildNumber = 42;
    written.BuildDefines = {"A", "B"};
    written.BuildTimestamp(vanta::DateTime(2024, 3, 1, 8, 0, 0, 0, vanta::DateTimeKind::Utc));
    const std::string json = written.ToJson();
    EXPECT_TRUE(json.starts_with(R"({"BundleIdentifier":"com.studio.carvella","BundleVersion":"1.2",)"));

    const BuildInfo read =
        BuildInfo::Load([&](std::string_view) { return std::optional<std::string>(json); }, false);
    EXPECT_EQ(read.ToJson(), json);
    EXPECT_EQ(read.BuildTimestamp().ToUniversalTime(), vanta::DateTime(2024, 3, 1, 8, 0, 0));
    // The timestamp was set as UTC but is read back as Local, so comparisons go through
    // ToUniversalTime.
    EXPECT_EQ(read.BuildTimestamp().Kind(), vanta::DateTimeKind::Local);
    EXPECT_FALSE(read.IsDevelopmentBuild);

    // A field left out of the JSON becomes empty, not "Unknown".
    EXPECT_EQ(BuildInfo::FromJson(R"({"BuildNumber":7})", false).BundleIdentifier, "");
    for (const char* bad : {"not json", "[]", R"({"BuildNumber":"x"})"}) {
        EXPECT_THROW(BuildInfo::FromJson(bad, false), vanta::FormatError) << bad;
    }
    BuildInfo early;
    EXPECT_THROW(early.BuildTimestamp(vanta::DateTime(1600, 12, 31, 0, 0, 0, 0, vanta::DateTimeKind::Utc)),
                 vanta::ArgumentOutOfRangeError);
}
