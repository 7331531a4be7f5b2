#include "tests/support/RunGame.h"

#include "platform/engine/Image.h"
#include "platform/store/KeyValueStore.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using carvellatest::Outcome;

class BinaryTest : public ::testing::Test {
protected:
    BinaryTest()
        : _dir(std::filesystem::temp_directory_path() / ("carvella_app_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    ~BinaryTest() override { std::filesystem::remove_all(_dir); }

    std::filesystem::path Dir(const std::string& name) const { return _dir / name; }

    // Runs the game binary with the arguments, which the tests keep free of shell characters.
    Outcome Run(const std::string& arguments, const std::string& environment = "") const {
        return carvellatest::RunGame(arguments, _dir, 60, environment);
    }

    // Runs the game headless on a script, with its own data directory.
    Outcome RunScript(const std::string& script, const std::string& more = "") const {
        std::ofstream(Dir("script.txt")) << script;
        return Run("--headless --data-dir '" + Dir("data").string() + "' --script '" +
                   Dir("script.txt").string() + "' " + more);
    }

private:
    std::filesystem::path _dir;
};

TEST_F(BinaryTest, HeadlessRunForOneSecondEndsCleanly) {
    Outcome run = Run("--headless --seconds 1 --screen 720x1280 --data-dir '" + Dir("data").string() + "'");
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_THAT(run.Err, Not(HasSubstr("[Exception]")));
    EXPECT_THAT(run.Err, Not(HasSubstr("[Error]")));
    EXPECT_TRUE(std::filesystem::exists(Dir("data") / vanta::KeyValueStore::FileName));
}

TEST_F(BinaryTest, WithoutADisplayItSaysSoAndPlaysTheDemo) {
    Outcome run =
        Run("--seconds 4 --data-dir '" + Dir("data").string() + "'", "env -u DISPLAY -u WAYLAND_DISPLAY ");
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_THAT(run.Err, HasSubstr("No display: playing the headless autoplay demo."));
    EXPECT_THAT(run.Out, HasSubstr("Demo finished"));
    // The first demo picture is taken at three seconds.
    EXPECT_EQ(vanta::Image::LoadPng(Dir("data") / "demo_1.png").Width(), 1080);
}

struct BadCall {
    std::string Arguments;
    std::string Message;
};

TEST_F(BinaryTest, BadOptionsExitNonZeroWithAMessage) {
    std::ofstream(Dir("broken.json")) << "{ not json";
    std::ofstream(Dir("list.json")) << "[1, 2]";
    const BadCall calls[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"--seconds", "--seconds needs a value"},
        {"--seconds soon", "not 'soon'"},
        {"--seconds -1", "not '-1'"},
        {"--screen 1080", "not '1080'"},
        {"--screen 0x1920", "not '0x1920'"},
        {"--window", "--window is for --replay"},
        {"--replay run.rec --autoplay",
         "--replay takes only --data-dir, --assets, --audio-out, --renderer and --window"},
        {"--replay run.rec --screen 540x960",
         "--replay takes only --data-dir, --assets, --audio-out, --renderer and --window"},
        {"prefs --headless", "prefs takes only --data-dir"},
        {"--headless --settings /nonexistent/settings.json", "Cannot read the settings file"},
        {"--headless --settings '" + Dir("broken.json").string() + "'", "not valid JSON"},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.Arguments);
        // The data directory goes first so that a missing value is the last argument.
        bool prefs = call.Arguments.rfind("prefs", 0) == 0;
        std::string dataDir = "--data-dir '" + Dir("data").string() + "'";
        Outcome run = Run(prefs ? call.Arguments + " " + dataDir : dataDir + " " + call.Arguments);
        EXPECT_NE(run.ExitCode, 0);
        EXPECT_THAT(run.Err, HasSubstr(call.Message));
    }
    Outcome list = Run("--headless --seconds 0 --settings '" + Dir("list.json").string() + "'");
    EXPECT_NE(list.ExitCode, 0);
    EXPECT_THAT(list.Err, HasSubstr("must be a JSON object"));
}

TEST_F(BinaryTest, BadSettingIsOneLineAtStartNamingTheKeyAndNeverThePassword) {
    const std::string secret = "https://bob:hunter2@stats.example.com";
    std::ofstream(Dir("settings.json")) << R"({"stats_endpoint": ")" << secret << R"("})";
    Outcome file = Run("--headless --seconds 0.1 --data-dir '" + Dir("data").string() + "' --settings '" +
                       Dir("settings.json").string() + "'");
    EXPECT_EQ(file.ExitCode, 1);
    EXPECT_EQ(file.Err,
              "carvella: Setting 'stats_endpoint' in " + Dir("settings.json").string() +
                  " is not a valid origin ('https://***@stats.example.com'): user information is not "
                  "allowed\n");

    // From the environment it is a warning, and the game runs with that endpoint offline.
    Outcome environment = Run("--headless --seconds 0.1 --data-dir '" + Dir("data").string() + "'",
                              "CARVELLA_STATS_ENDPOINT='" + secret + "' CARVELLA_VEXIL_ENDPOINT=ftp://logs ");
    EXPECT_EQ(environment.ExitCode, 0) << environment.Err;
    EXPECT_THAT(environment.Err,
                HasSubstr("Setting 'stats_endpoint' from CARVELLA_STATS_ENDPOINT is not a valid "
                          "origin ('https://***@stats.example.com'): user information is not "
                          "allowed; the endpoint stays offline"));
    EXPECT_THAT(environment.Err, HasSubstr("Setting 'vexil_endpoint' from CARVELLA_VEXIL_ENDPOINT"));
    EXPECT_THAT(environment.Err, Not(HasSubstr("hunter2")));
    EXPECT_THAT(environment.Err, Not(HasSubstr("[Error]")));
}

TEST_F(BinaryTest, MisspeltSettingInTheFileStopsTheGameNamingIt) {
    std::ofstream(Dir("settings.json")) << R"({"stats_endpoint":"http://127.0.0.1:1","stats_endpont":"x"})";
    Outcome file = Run("--headless --seconds 0.1 --data-dir '" + Dir("data").string() + "' --settings '" +
                       Dir("settings.json").string() + "'");
    EXPECT_EQ(file.ExitCode, 1);
    EXPECT_EQ(file.Err, "carvella: Setting 'stats_endpont' in " + Dir("settings.json").string() +
                            " is not a setting of the game\n");
}

TEST_F(BinaryTest, BadAdvertisementSettingIsCheckedAtStartLikeAnEndpoint) {
    struct Case {
        std::string Key;
        std::string Json;
        std::string Problem;
    };
    for (const Case& c :
         {Case{"ads_available", R"("maybe")", "must be true or false, not 'maybe'"},
          Case{"ads_seconds", "1000", "must be a number of seconds from 0 to 60, not '1000'"},
          Case{"ads_seconds", R"("3s")", "must be a number of seconds from 0 to 60, not '3s'"}}) {
        SCOPED_TRACE(c.Key + "=" + c.Json);
        std::filesystem::remove_all(Dir("data"));
        std::ofstream(Dir("settings.json")) << "{\"" << c.Key << "\": " << c.Json << "}";
        Outcome file = Run("--headless --seconds 0.1 --data-dir '" + Dir("data").string() + "' --settings '" +
                           Dir("settings.json").string() + "'");
        EXPECT_EQ(file.ExitCode, 1);
        EXPECT_EQ(file.Err, "carvella: Setting '" + c.Key + "' in " + Dir("settings.json").string() + " " +
                                c.Problem + "\n");
        EXPECT_FALSE(std::filesystem::exists(Dir("data") / vanta::KeyValueStore::FileName))
            << "checked before the store opens";
    }

    Outcome environment = Run("--headless --seconds 0.1 --data-dir '" + Dir("data").string() + "'",
                              "CARVELLA_ADS_SECONDS=soon CARVELLA_ADS_AVAILABLE=yes ");
    EXPECT_EQ(environment.ExitCode, 0) << environment.Err;
    EXPECT_THAT(environment.Err,
                HasSubstr("[Warning] Setting 'ads_seconds' from CARVELLA_ADS_SECONDS must be a "
                          "number of seconds from 0 to 60, not 'soon'; its default applies"));
    EXPECT_THAT(environment.Err,
                HasSubstr("[Warning] Setting 'ads_available' from CARVELLA_ADS_AVAILABLE must "
                          "be true or false, not 'yes'; its default applies"));
}

TEST_F(BinaryTest, PrefsPrintsEveryKeyAsOneJsonObject) {
    EXPECT_EQ(Run("prefs --data-dir '" + Dir("empty").string() + "'").Out, "{}\n");
    {
        auto store = vanta::KeyValueStore::Open(Dir("data"));
        store->SetString("Name", "say \"hi\"");
        store->SetInt("LevelIndex", 4);
        store->Flush();
    }
    Outcome prefs = Run("prefs --data-dir '" + Dir("data").string() + "'");
    EXPECT_EQ(prefs.ExitCode, 0) << prefs.Err;
    EXPECT_EQ(prefs.Out, "{\"LevelIndex\":4,\"Name\":\"say \\\"hi\\\"\"}\n");
}

TEST_F(BinaryTest, ScriptThatTapsWaitsAndQuitsEndsCleanly) {
    Outcome run =
        RunScript("# tap the middle of the screen\nwait 0.5\ntap 540 960\n\ndrag 100 100 900 100 0.5\n"
                  "pause\nresume\nscreenshot " +
                  Dir("shot.png").string() + "\nwait 1\nquit\n");
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_THAT(run.Err, Not(HasSubstr("[Error] script")));
    // A headless run that asks for pictures draws offscreen, at the screen's size.
    const vanta::Image shot = vanta::Image::LoadPng(Dir("shot.png"));
    EXPECT_EQ(shot.Width(), 1080);
    EXPECT_EQ(shot.Height(), 1920);
}

TEST_F(BinaryTest, ScriptFromStandardInput) {
    std::ofstream(Dir("piped.txt")) << "wait 0.1\njump\n";
    Outcome run = Run("--headless --data-dir '" + Dir("data").string() + "' --script - <'" +
                      Dir("piped.txt").string() + "'");
    EXPECT_NE(run.ExitCode, 0);
    EXPECT_THAT(run.Err, HasSubstr("script:2: unknown command 'jump'"));
}

TEST_F(BinaryTest, PrefsReportsADamagedStoreAndLeavesItAlone) {
    std::filesystem::create_directories(Dir("data"));
    const auto file = Dir("data") / vanta::KeyValueStore::FileName;
    const std::string garbage(5000, 'x');
    std::ofstream(file, std::ios::binary) << garbage;
    Outcome prefs = Run("prefs --data-dir '" + Dir("data").string() + "'");
    EXPECT_EQ(prefs.ExitCode, 1);
    EXPECT_THAT(prefs.Err, HasSubstr(file.string() + " is damaged"));
    EXPECT_EQ(prefs.Out, "");
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir("data")), {}), 1);
}

TEST_F(BinaryTest, BadScriptLinesExitNonZeroNamingTheLine) {
    const std::pair<std::string, std::string> scripts[] = {
        {"wait 1\n\njump 3\n", "script:3: unknown command 'jump'"},
        {"tap 10\n", "script:1: tap takes 2 arguments, not 1"},
        {"wait 0.2\npress Canvas/NoSuchButton\nquit\n",
         "script:2: press Canvas/NoSuchButton: There is no object"},
    };
    // Read before the game starts or met while it runs, a bad line reads the same.
    for (const auto& [script, message] : scripts) {
        SCOPED_TRACE(script);
        Outcome run = RunScript(script);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_THAT(run.Err, HasSubstr("[Error] " + message));
    }
    Outcome missing = Run("--headless --script '" + Dir("none.txt").string() + "'");
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_THAT(missing.Err, HasSubstr("[Error] Cannot read the script"));
}

TEST_F(BinaryTest, FirstSceneThatCannotBeBuiltStopsTheRunWithTheLoadersMessage) {
    std::filesystem::create_directories(Dir("assets") / "scenes");
    std::ofstream(Dir("assets") / "scenes" / "LobbyScene.json")
        << R"({"name": "LobbyScene", "objects": [{"name": "Box", "components": [{"type": "NoSuchComponent"}]}]})";
    Outcome run = Run("--headless --seconds 5 --data-dir '" + Dir("data").string() + "' --assets '" +
                      Dir("assets").string() + "'");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_THAT(run.Err, HasSubstr("NoSuchComponent"));
    EXPECT_THAT(run.Err, HasSubstr("[Error] The first scene LobbyScene could not be built; the game stops."));
}

TEST_F(BinaryTest, DataDirectoryThatIsAFileIsSaidSoPlainly) {
    std::ofstream(Dir("file")) << "not a directory";
    const std::string expected =
        "carvella: The data directory " + Dir("file").string() + " is not a directory.\n";
    for (const std::string command : {"--headless --seconds 0.1", "prefs"}) {
        SCOPED_TRACE(command);
        Outcome run = Run(command + " --data-dir '" + Dir("file").string() + "'");
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err, expected);
    }
}

TEST_F(BinaryTest, SecondsStopTheGameAndAScriptEndStopsItWithoutThem) {
    // The limit comes first: the failing line 3 is never reached.
    const std::string early = Dir("early.png").string(), late = Dir("late.png").string();
    Outcome limited = RunScript("wait 0.5\nscreenshot " + early + "\nwait 100\npress Nope\n", "--seconds 2");
    EXPECT_EQ(limited.ExitCode, 0) << limited.Err;
    EXPECT_TRUE(std::filesystem::exists(early));
    EXPECT_THAT(limited.Err, Not(HasSubstr("Nope")));

    // Without --seconds the run ends with the script (the test's timeout would catch a hang).
    Outcome ended = RunScript("wait 2\nscreenshot " + late + "\n");
    EXPECT_EQ(ended.ExitCode, 0) << ended.Err;
    EXPECT_TRUE(std::filesystem::exists(late));
}

TEST_F(BinaryTest, ConsoleIsReachableFromScriptsInDevelopmentBuilds) {
    Outcome run = RunScript("console help\nconsole nosuchcommand\n");
#if CARVELLA_DEVELOPMENT_BUILD
    EXPECT_NE(run.ExitCode, 0);
    EXPECT_THAT(run.Err, HasSubstr("help [command]"));
    EXPECT_THAT(run.Err, HasSubstr("Unknown console command 'nosuchcommand'"));
    EXPECT_THAT(run.Err, HasSubstr("script:2: console nosuchcommand: the command failed"));
#else
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_THAT(run.Err, HasSubstr("script:1: console help: the developer console is unavailable"));
#endif
}

TEST_F(BinaryTest, PrefsPrintsWhatARunStored) {
    Outcome run = RunScript("wait 1\nquit\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    Outcome prefs = Run("prefs --data-dir '" + Dir("data").string() + "'");
    ASSERT_EQ(prefs.ExitCode, 0) << prefs.Err;
    nlohmann::json printed = nlohmann::json::parse(prefs.Out);
    ASSERT_TRUE(printed.is_object());
    nlohmann::json stored = nlohmann::json::object();
    {
        auto store = vanta::KeyValueStore::Open(Dir("data"));
        for (const auto& entry : store->Entries()) {
            std::visit([&](const auto& value) { stored[entry.Key] = value; }, entry.Value);
        }
    }
    EXPECT_EQ(printed, stored);
}

TEST_F(BinaryTest, PrefsSurvivesTextThatIsNotUtf8) {
    {
        auto store = vanta::KeyValueStore::Open(Dir("data"));
        store->SetString("Broken", std::string("a\xff\xfe") + "b");
        store->SetString(std::string("Key\xc3"), "fine");
        store->Flush();
    }
    Outcome prefs = Run("prefs --data-dir '" + Dir("data").string() + "'");
    EXPECT_EQ(prefs.ExitCode, 0) << prefs.Err;
    nlohmann::json printed = nlohmann::json::parse(prefs.Out);
    EXPECT_EQ(printed["Broken"], "a\uFFFD\uFFFDb");
    EXPECT_EQ(printed["Key\uFFFD"], "fine");
}

} // namespace
