// The built game recorded and replayed: headless with the autopilot, in a window under SDL's
// offscreen driver, against the collector, and from the recording a crash report carries.
#include "tests/support/CollectorProcess.h"
#include "tests/support/RunGame.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Gives a test a scratch directory of its own, named after the process id and the test, so that
// test processes running side by side do not share files. The recordings, data directories,
// scripts and screenshots of a test live under it.
class ReplayTest : public ::testing::Test {
protected:
    ReplayTest()
        : _dir(std::filesystem::temp_directory_path() /
               ("carvella_replay_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // The destructor does not run when a test process is killed, so a directory of the same
        // name may be left over. A store left in it would make a replay into it fail.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    ~ReplayTest() override { std::filesystem::remove_all(_dir); }

    std::string Path(const std::string& name) const { return (_dir / name).string(); }
    carvellatest::Outcome Run(const std::string& arguments, const std::string& environment = "") const {
        return carvellatest::RunGame(arguments, _dir, 120,
                                     carvellatest::LetCrashesThrough() + " " + environment);
    }
    // Overwrites the same script.txt on each call, so a second script in a test may be written
    // only once the run using the first is over. The temporary stream closes at the end of its
    // statement, which puts the text on disk before the game starts.
    std::string Script(const std::string& text) const {
        std::ofstream(Path("script.txt")) << text;
        return Path("script.txt");
    }
    // Starts the game once more to print the store, so two stores are compared by what the game
    // reads from them rather than by the bytes of their files.
    std::string Prefs(const std::string& data) const {
        return Run("prefs --data-dir '" + Path(data) + "'").Out;
    }

    std::filesystem::path _dir;
};

// The console log without the lines that name the run's own files.
std::string GameLog(const std::string& err) {
    std::istringstream in(err);
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        // Whether a sound device opens is the machine's, not the run's.
        if (line.find("screenshot") == std::string::npos && line.find("Replay") == std::string::npos &&
            line.find("No sound") == std::string::npos) {
            kept += line + "\n";
        }
    }
    return kept;
}

// Keeps order and repeats, so comparing two results also checks how often and in what order the
// lines were printed. Without a match the result is empty.
std::vector<std::string> Lines(const std::string& text, const std::string& containing) {
    std::istringstream in(text);
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);) {
        if (line.find(containing) != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

// A screenshot makes every frame of the run render, so the long run to a level's end takes none
// and a short one takes them.
TEST_F(ReplayTest, AnAutoplayRunReplaysToTheSameOutcomeStoreAndLog) {
    // A second start, so that the recording starts from a store with something in it.
    ASSERT_EQ(Run("--headless --autoplay --seconds 2 --data-dir '" + Path("played") + "'").ExitCode, 0);
    // Uses the data directory of the run before it, whose store is what the recording has to carry
    // along for a replay to start equal.
    const auto played = Run("--headless --autoplay --seconds 40 --data-dir '" + Path("played") +
                            "' --record '" + Path("run.rec") + "'");
    ASSERT_EQ(played.ExitCode, 0) << played.Err;
    // The leading newline ties the match to the start of a line.
    EXPECT_THAT(carvellatest::ReadFile(Path("run.rec")), HasSubstr("\nstore LevelModel string "));
    const auto outcome = Lines(played.Err, "Possible: ");
    // Two runs that finished no level would give two equal empty lists below, so the comparison
    // needs at least one line here.
    ASSERT_FALSE(outcome.empty()) << "the autopilot finished a level";

    // The replay is told neither the length nor the autopilot, which have to come from the
    // recording. It gets a new data directory because one that already has a store is refused.
    const auto replayed = Run("--replay '" + Path("run.rec") + "' --data-dir '" + Path("replayed") + "'");
    ASSERT_EQ(replayed.ExitCode, 0) << replayed.Err;
    EXPECT_EQ(Lines(replayed.Err, "Possible: "), outcome);
    EXPECT_EQ(GameLog(replayed.Err), GameLog(played.Err));
    EXPECT_EQ(Prefs("replayed"), Prefs("played"));
}

TEST_F(ReplayTest, AnAutoplayRunsScreenshotsAreTakenAgainByteForByte) {
    // The shots fall at about 3 and 3 + 5 = 8 seconds, both inside the 9 seconds of the run.
    const auto played = Run("--headless --autoplay --seconds 9 --screen 270x480 --data-dir '" +
                            Path("played") + "' --record '" + Path("run.rec") + "' --script '" +
                            Script("wait 3\nscreenshot " + Path("start.png") + "\nwait 5\nscreenshot " +
                                   Path("race.png") + "\n") +
                            "'");
    ASSERT_EQ(played.ExitCode, 0) << played.Err;
    // The recording holds the bare file name and not the path given in the script, so the replay
    // writes its shot into its own data directory and leaves the original to compare with.
    EXPECT_THAT(carvellatest::ReadFile(Path("run.rec")), HasSubstr("\nscreenshot race.png\n"));

    const auto replayed = Run("--replay '" + Path("run.rec") + "' --data-dir '" + Path("replayed") + "'");
    ASSERT_EQ(replayed.ExitCode, 0) << replayed.Err;
    EXPECT_EQ(Prefs("replayed"), Prefs("played"));
    for (const char* shot : {"start.png", "race.png"}) {
        SCOPED_TRACE(shot);
        const std::string original = carvellatest::ReadFile(Path(shot));
        // Two empty strings would pass the comparison below, so the original must first be of a
        // plausible size.
        ASSERT_GT(original.size(), 500u);
        // A plain comparison inside EXPECT_TRUE keeps the bytes of the image out of the failure
        // message.
        EXPECT_TRUE(original == carvellatest::ReadFile(Path("replayed") + "/" + shot)) << "byte for byte";
    }
}

TEST_F(ReplayTest, AWindowRunUnderTheOffscreenDriverReplaysTheSameHeadlessAndInTheWindow) {
    const std::string script =
        Script("wait 1\ntap 270 150\nwait 0.1\ntap 270 150\nwait 1\ndrag 270 150 400 150 0.5\n"
               "wait 0.5\npress UI/OpenSettings\nwait 0.3\nscreenshot " +
               Path("window.png") + "\nquit\n");
    const auto played = Run("--screen 540x960 --data-dir '" + Path("played") + "' --record '" +
                                Path("run.rec") + "' --script '" + script + "'",
                            "SDL_VIDEODRIVER=offscreen");
    ASSERT_EQ(played.ExitCode, 0) << played.Err;
    const std::string recording = carvellatest::ReadFile(Path("run.rec"));
    // Real time: the steps are those the window measured, not the fixed one.
    EXPECT_THAT(recording, HasSubstr("\nframe 0.0"));
    EXPECT_THAT(recording, HasSubstr("\ndown 270 150\n"));

    for (const char* how : {"", " --window"}) {
        SCOPED_TRACE(how);
        // The first pass has an empty string, so the directory is "replayed", and the second gives
        // "replayed_window". They must differ, since the first replay leaves a store behind.
        const std::string data = std::string("replayed") + (*how ? "_window" : "");
        const auto replayed =
            Run("--replay '" + Path("run.rec") + "'" + how + " --data-dir '" + Path(data) + "'",
                "SDL_VIDEODRIVER=offscreen");
        ASSERT_EQ(replayed.ExitCode, 0) << replayed.Err;
        EXPECT_EQ(GameLog(replayed.Err), GameLog(played.Err));
        EXPECT_EQ(Prefs(data), Prefs("played"));
        const std::string shot = carvellatest::ReadFile(Path("window.png"));
        ASSERT_GT(shot.size(), 500u);
        EXPECT_TRUE(shot == carvellatest::ReadFile(Path(data) + "/window.png"));
    }
}

TEST_F(ReplayTest, ADamagedOrCutRecordingIsRefusedNamingItsLineAndAPlayersStoreIsNeverReplayedOver) {
    ASSERT_EQ(
        Run("--headless --seconds 2 --data-dir '" + Path("played") + "' --record '" + Path("run.rec") + "'")
            .ExitCode,
        0);
    const std::string recording = carvellatest::ReadFile(Path("run.rec"));
    // The line count of the whole recording, the upper bound for the line number that is checked
    // further down.
    const std::size_t lines = static_cast<std::size_t>(std::count(recording.begin(), recording.end(), '\n'));
    // Cuts just behind the first newline past the middle, so the last line is whole and what is
    // missing is the end line.
    std::ofstream(Path("cut.rec")) << recording.substr(0, recording.find('\n', recording.size() / 2) + 1);
    // Cuts inside a line: the match begins at the newline before "frame", and keeping 3 characters
    // from there leaves "\nfr" at the end of the file.
    std::ofstream(Path("cut-in-a-line.rec"))
        << recording.substr(0, recording.find("\nframe\n", recording.size() / 2) + 3);
    std::string damaged = recording;
    // The search starts at "begin" to pass over what comes before the frames. The 7 characters
    // replaced are "frame" and the newlines on both sides, which the new text brings back around a
    // step in exponent form.
    damaged.replace(damaged.find("\nframe\n", damaged.find("begin")), 7, "\nframe 1e3\n");
    std::ofstream(Path("damaged.rec")) << damaged;
    const struct {
        const char* File;
        std::string Message;
    } cases[] = {
        {"cut.rec", "the recording ends without its end line: it was cut short"},
        {"cut-in-a-line.rec", "the recording ends inside this line: it was cut short"},
        {"damaged.rec", "the frame's step '1e3' is not seconds"},
        {"missing.rec", "recording:0: cannot read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        // The cases share one data directory, so a refused replay must not leave a store there.
        // Otherwise the next case would be refused for the store and not for its file.
        const auto run = Run("--replay '" + Path(c.File) + "' --data-dir '" + Path("replayed") + "'");
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_THAT(run.Err, HasSubstr("[Error] recording:"));
        EXPECT_THAT(run.Err, HasSubstr(c.Message));
    }
    // Each names the line where the text stops, well inside the whole recording.
    const auto cut =
        Run("--replay '" + Path("cut-in-a-line.rec") + "' --data-dir '" + Path("replayed") + "'");
    const std::size_t at = cut.Err.find("recording:");
    ASSERT_NE(at, std::string::npos);
    // Skips the 10 characters of "recording:", and stoul stops at the first character that is no
    // digit, so "recording:57: ..." gives 57.
    const std::size_t line = std::stoul(cut.Err.substr(at + 10));
    // The cut lies past the middle in bytes, but lines differ in length, so a third of the line
    // count is the bound rather than half.
    EXPECT_GT(line, lines / 3);
    EXPECT_LT(line, lines);

    const std::string before = Prefs("played");
    const auto over = Run("--replay '" + Path("run.rec") + "' --data-dir '" + Path("played") + "'");
    EXPECT_EQ(over.ExitCode, 1);
    EXPECT_THAT(over.Err, HasSubstr("A replay needs a data directory without a store"));
    // The refusal must come before anything is written, so the store reads the same as before the
    // attempt.
    EXPECT_EQ(Prefs("played"), before);
}

// The game against a collector: settings that point every endpoint at it.
class OnlineReplayTest : public ReplayTest {
protected:
    // The base class has already made the directory in which the collector logs its requests, and
    // the collector must be running before its address can go into the settings. On the way out
    // the collector is destroyed first, then the directory.
    OnlineReplayTest() : _collector(_dir / "requests.jsonl") {
        std::ofstream(Path("settings.json"))
            << "{\"stats_endpoint\": \"" << _collector.Origin << "\", \"vexil_endpoint\": \""
            << _collector.Origin << "\", \"config_server_dev\": \"" << _collector.Origin
            << "\", \"config_server_prod\": \"" << _collector.Origin << "\"}";
    }
    // Relies on the log having one line for each request.
    std::size_t Requests() const {
        const std::string text = carvellatest::ReadFile(_dir / "requests.jsonl");
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }
    std::string Online() const { return " --settings '" + Path("settings.json") + "'"; }

    carvellatest::CollectorProcess _collector;
};

TEST_F(OnlineReplayTest, TheNetworksAnswersAreRecordedAndTheReplayAsksNoServer) {
    const auto played =
        Run("--headless --data-dir '" + Path("played") + "'" + Online() + " --record '" + Path("run.rec") +
            "' --script '" +
            Script("wait 1\npress UI/OpenSettings\nwait 0.1\npress UI/Settings/Panel/Eula\nwait 20\n") + "'");
    ASSERT_EQ(played.ExitCode, 0) << played.Err;
    const std::string recording = carvellatest::ReadFile(Path("run.rec"));
    EXPECT_THAT(recording, HasSubstr("\nanswer 0 Success 200 - \"OK\"\n"));
    // The setting stays set in the recording, but to a host under the reserved .invalid domain,
    // which cannot resolve.
    EXPECT_THAT(recording, HasSubstr("\nsetting stats_endpoint \"http://recorded.invalid\"\n"));
    EXPECT_THAT(recording, Not(HasSubstr(_collector.Origin))) << "no server's address";
    // Counted before the replay and required to be above zero, since an unchanged count of none
    // would prove nothing.
    const std::size_t requests = Requests();
    ASSERT_GT(requests, 0u);

    // No settings file is passed here, so the answers the game gets have to come from the
    // recording.
    const auto replayed = Run("--replay '" + Path("run.rec") + "' --data-dir '" + Path("replayed") + "'");
    ASSERT_EQ(replayed.ExitCode, 0) << replayed.Err;
    EXPECT_EQ(GameLog(replayed.Err), GameLog(played.Err));
    EXPECT_EQ(Prefs("replayed"), Prefs("played"));
    EXPECT_EQ(Requests(), requests) << "the replay made no request";
}

TEST_F(OnlineReplayTest,
       ACrashMidRaceSendsTheLevelsRecordingWhichTheCollectorHandsOutAndWhichReplaysToTheSameCrash) {
#ifndef CARVELLA_CHEATS
    GTEST_SKIP() << "a release build has no console command to crash with";
#endif
    // The gestures of the window test at half the scale: 270 150 on a screen 540 wide is 135 75 on
    // one 270 wide. The two taps 0.1 seconds apart start the race, and the screenshot is taken
    // before the crash command.
    const auto crashed =
        Run("--headless --screen 270x480 --data-dir '" + Path("played") + "'" + Online() + " --script '" +
            Script("wait 1\ntap 135 75\nwait 0.1\ntap 135 75\nwait 2\n"
                   "drag 135 75 200 75 1\nwait 1\nscreenshot " +
                   Path("race.png") + "\nconsole crash segv\n") +
            "'");
    // A process ended by a signal is reported in the shell's way, as 128 plus the signal's number.
    ASSERT_EQ(crashed.ExitCode, 128 + SIGSEGV) << crashed.Err;
    std::vector<std::filesystem::path> reports;
    for (const auto& entry : std::filesystem::directory_iterator(Path("played") + "/crashes")) {
        reports.push_back(entry.path());
    }
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = carvellatest::ReadFile(reports[0]);
    // The recording sits inside the report indented by two spaces, which tells its lines from the
    // report's own.
    EXPECT_THAT(report, HasSubstr("\nrecording:\n  recording 1\n"));
    EXPECT_THAT(report, HasSubstr("\n  scene GameLevel_1\n"));
    // The command that crashes is already in the recording when it takes effect. The indented
    // "end" closes the recording and the other one the report.
    EXPECT_THAT(report, HasSubstr("\n  console crash segv\n  end\nend\n"));
    EXPECT_THAT(report, Not(HasSubstr(_collector.Origin)));

    // The next start sends it; the collector's store keeps it, and hands its recording out as a file.
    ASSERT_EQ(Run("--headless --data-dir '" + Path("played") + "'" + Online() + " --script '" +
                  Script("wait 60\n") + "'")
                  .ExitCode,
              0);
    httplib::Client client(_collector.Origin);
    const auto crashes = client.Get("/api/crashes");
    // The result converts to false when no response came at all, so this goes before the body is
    // read.
    ASSERT_TRUE(crashes);
    const auto listed = nlohmann::json::parse(crashes->body);
    ASSERT_EQ(listed.size(), 1u);
    ASSERT_EQ(listed[0].at("recording"), true);
    const auto download =
        client.Get("/api/crashes/" + std::to_string(listed[0].at("id").get<int>()) + "/recording");
    ASSERT_TRUE(download);
    ASSERT_EQ(download->status, 200);
    // Binary mode writes the download exactly as received, and the file is then replayed like one
    // made with --record.
    std::ofstream(Path("crash.rec"), std::ios::binary) << download->body;

    const auto replayed = Run("--replay '" + Path("crash.rec") + "' --data-dir '" + Path("replayed") + "'");
    // Here the crash is the expected outcome, so a replay that ends normally fails the test.
    EXPECT_EQ(replayed.ExitCode, 128 + SIGSEGV) << replayed.Err;
    std::vector<std::filesystem::path> again;
    for (const auto& entry : std::filesystem::directory_iterator(Path("replayed") + "/crashes")) {
        again.push_back(entry.path());
    }
    ASSERT_EQ(again.size(), 1u);
    const std::string replayedReport = carvellatest::ReadFile(again[0]);
    // Compares these fields alone, not the whole text of the two reports.
    for (const char* field : {"what: ", "level: ", "scene: "}) {
        EXPECT_EQ(Lines(replayedReport, field), Lines(report, field));
    }
    // The level played the same way up to the crash.
    const std::string race = carvellatest::ReadFile(Path("race.png"));
    ASSERT_GT(race.size(), 500u);
    EXPECT_TRUE(race == carvellatest::ReadFile(Path("replayed") + "/race.png"));
}

} // namespace
