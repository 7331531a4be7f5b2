/*
 * Tests settings that come from JSON and can be overridden by environment variables with a given
 * prefix. The fixture keeps one file per process id in the temporary directory; a test writes it,
 * sets variables, loads both with FromFile and looks up keys with Get. TearDown removes the file
 * and the variables, since either would leak into the next test.
 */
#include "platform/core/Errors.h"
#include "platform/core/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        std::filesystem::remove(_path);
        ::unsetenv("NETTEST_STATS_ENDPOINT");
        ::unsetenv("NETTEST_PUBLISHER_SITE");
        ::unsetenv("NETTEST_VEXIL_ENDPOINT");
    }
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before a test loads it.
    void Write(const std::string& text) { std::ofstream(_path) << text; }

    std::filesystem::path _path =
        std::filesystem::temp_directory_path() / ("vanta_settings_" + std::to_string(::getpid()) + ".json");
};

TEST_F(SettingsFileTest, FileValuesAreOverriddenByTheEnvironment) {
    Write(
        R"({"stats_endpoint": "http://file", "publisher_site": "https://site", "port": 8080, "on": true, "gone": null})");
    ::setenv("NETTEST_STATS_ENDPOINT", "http://env", 1);
    ::setenv("NETTEST_PUBLISHER_SITE", "", 1);
    ::setenv("NETTEST_VEXIL_ENDPOINT", "http://only-env", 1);
    // A variable's key is its name without the prefix and in lower case: NETTEST_VEXIL_ENDPOINT
    // sets vexil_endpoint, though the file has no such key. An empty variable still overrides the
    // file.
    auto settings = vanta::Settings::FromFile(_path.string(), "NETTEST_");

    EXPECT_EQ(settings.Get("stats_endpoint"), "http://env");
    EXPECT_EQ(settings.Get("publisher_site"), "");
    EXPECT_EQ(settings.Get("vexil_endpoint"), "http://only-env");
    // Numbers and bools come back as text, and a JSON null counts as no value.
    EXPECT_EQ(settings.Get("port"), "8080");
    EXPECT_EQ(settings.Get("on"), "true");
    EXPECT_EQ(settings.Get("gone"), std::nullopt);
    EXPECT_EQ(settings.Get("missing"), std::nullopt);
    // Without a prefix nothing is read from the environment.
    EXPECT_EQ(vanta::Settings::FromFile(_path.string(), "").Get("stats_endpoint"), "http://file");
}

TEST_F(SettingsFileTest, UnreadableOrMalformedFilesAreReported) {
    // Nothing has been written yet, so the file does not exist.
    EXPECT_THROW(vanta::Settings::FromFile(_path.string(), "NETTEST_"), vanta::IOError);
    // A number beyond what a double holds fails in the reader as a range error, not a syntax one.
    for (const char* text : {"{", "[1, 2]", R"({"a": {"b": 1}})", R"({"a": [1]})", R"({"a": 1E1112})"}) {
        Write(text);
        EXPECT_THROW(vanta::Settings::FromFile(_path.string(), "NETTEST_"), vanta::FormatError) << text;
    }
}

TEST(SettingsTest, InstalledSettingsAreCurrentForTheirScope) {
    vanta::Settings settings(R"({"stats_endpoint": "http://a"})", "");
    // With nothing installed, Current still returns settings, in which the key has no value, and
    // does not throw.
    EXPECT_EQ(vanta::Settings::Current().Get("stats_endpoint"), std::nullopt);
    {
        vanta::ScopedInstall<const vanta::Settings> installed(settings);
        EXPECT_EQ(vanta::Settings::Current().Get("stats_endpoint"), "http://a");
    }
    EXPECT_EQ(vanta::Settings::Current().Get("stats_endpoint"), std::nullopt);
}

} // namespace
