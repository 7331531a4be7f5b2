// The console log keeps the device id and the password of a setting out: the id goes only where
// it is sent (the statistics events and the remote log's query), the password nowhere.
#include "tests/support/CollectorProcess.h"
#include "tests/support/RunGame.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(LogPrivacyTest, TheDeviceIdIsSentButNeverLoggedAndASettingsPasswordGoesNowhere) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("carvella_privacy_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        carvellatest::CollectorProcess collector(dir / "requests.jsonl");
        std::ofstream(dir / "settings.json") << nlohmann::json{
            {"stats_endpoint", collector.Origin},
            {"vexil_endpoint", collector.Origin}}.dump();
        // Opening the agreement page without its address logs an error, which is forwarded.
        std::ofstream(dir / "script.txt")
            << "wait 1\npress UI/OpenSettings\nwait 0.1\npress UI/Settings/Panel/Eula\n"
               "wait 30\n";
        const auto run = carvellatest::RunGame(
            "--headless --data-dir '" + (dir / "data").string() + "' --settings '" +
                (dir / "settings.json").string() + "' --script '" + (dir / "script.txt").string() + "'",
            dir, 120, "CARVELLA_PUBLISHER_SITE='https://bob:hunter2@publisher.example.com'");
        ASSERT_EQ(run.ExitCode, 0) << run.Err;

        std::string uid;
        std::getline(std::ifstream(dir / "data" / "device_id"), uid);
        ASSERT_FALSE(uid.empty());
        const std::string sent = carvellatest::ReadFile(dir / "requests.jsonl");
        EXPECT_THAT(sent, HasSubstr("/addlog?")) << "nothing reached the remote log";
        EXPECT_THAT(sent, HasSubstr("&uid=" + uid));
        EXPECT_THAT(sent, HasSubstr("\\\"uid\\\":\\\"" + uid + "\\\"")) << "the events carry the id";

        // The bad setting is named without its password, in the console and in what was forwarded.
        EXPECT_THAT(run.Err, HasSubstr("https://***@publisher.example.com"));
        for (const std::string& text : {run.Out, run.Err, sent}) {
            EXPECT_THAT(text, Not(HasSubstr("hunter2")));
        }
        EXPECT_THAT(run.Out + run.Err, Not(HasSubstr(uid)));
    }
    std::filesystem::remove_all(dir);
}

} // namespace
