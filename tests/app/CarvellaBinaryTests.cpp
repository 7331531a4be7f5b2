#include "platform/store/KeyValueStore.h"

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

struct Outcome {
    int ExitCode;
    std::string Out, Err;
};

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
        std::string command = environment + " '" CARVELLA_EXECUTABLE "' " + arguments + " >'" +
                              Dir("out").string() + "' 2>'" + Dir("err").string() + "'";
        int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(Dir("out")), Read(Dir("err"))};
    }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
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

TEST_F(BinaryTest, WithoutHeadlessItSaysItRunsHeadless) {
    Outcome run = Run("--seconds 0.1 --data-dir '" + Dir("data").string() + "'");
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_THAT(run.Err, HasSubstr("running headless"));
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

} // namespace
