// The built game run headless, as a player would drive it through a script or the autopilot;
// checked through its console log and what it stored.
#include "platform/store/KeyValueStore.h"
#include "tests/support/GameProcess.h"
#include "tests/support/RunGame.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using carvellatest::Outcome;

class GameFlowTest : public ::testing::Test {
protected:
    GameFlowTest()
        : _dir(std::filesystem::temp_directory_path() /
               ("carvella_e2e_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    ~GameFlowTest() override { std::filesystem::remove_all(_dir); }

    // The arguments are kept free of shell characters by the tests.
    Outcome Run(const std::string& arguments) const { return carvellatest::RunGame(arguments, _dir, 120); }
    Outcome Play(const std::string& script, const std::string& more = "") const {
        std::ofstream(_dir / "script.txt") << script;
        return Run("--headless --data-dir '" + Data() + "' --script '" + (_dir / "script.txt").string() +
                   "' " + more);
    }
    nlohmann::json Prefs() const {
        return nlohmann::json::parse(Run("prefs --data-dir '" + Data() + "'").Out);
    }
    int StoredLevelIndex() const {
        return nlohmann::json::parse(Prefs().at("LevelModel").get<std::string>()).at("LevelIndex").get<int>();
    }
    std::string Data() const { return (_dir / "data").string(); }
    std::filesystem::path Script() const { return _dir / "script.txt"; }

    // The levels the run went to, in order.
    static std::vector<std::string> LevelChanges(const std::string& log) {
        std::vector<std::string> scenes;
        const std::regex change(
            R"(\[Log\] DIService name: DIService\.ChangeContext\((\w+), module, (\w+)\))");
        for (auto it = std::sregex_iterator(log.begin(), log.end(), change); it != std::sregex_iterator();
             ++it) {
            scenes.push_back((*it)[2]);
        }
        return scenes;
    }

private:
    std::filesystem::path _dir;
};

// Ctrl-C, a termination request and a closed terminal end the game as a pause does: the session's
// end is stored, so the next start reports its true length rather than the time until then.
TEST_F(GameFlowTest, EachSignalThatEndsTheGameStoresTheEndOfTheSession) {
    std::ofstream(Script()) << "wait 100000\n";
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove_all(Data());
        carvellatest::GameProcess game({"--headless", "--data-dir", Data(), "--script", Script().string()},
                                       Script().parent_path());
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (game.Err().find("inject to scene Scenelets") == std::string::npos &&
               std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(game.Signal(signal));
        ASSERT_EQ(game.WaitFor(std::chrono::seconds(30)), 0) << game.Err();
        const auto prefs = Prefs();
        ASSERT_TRUE(prefs.contains("LastPaused")) << prefs.dump();
        EXPECT_GE(std::stoll(prefs.at("LastPaused").get<std::string>()),
                  std::stoll(prefs.at("LastVisitStarted").get<std::string>()));
    }
}

// An error that ends the frame loop ends the game too: its report is written, then the session's end.
TEST_F(GameFlowTest, AnErrorThatEndsTheFrameLoopStoresTheEndOfTheSessionToo) {
#ifndef CARVELLA_CHEATS
    GTEST_SKIP() << "a release build has no console command to crash with";
#endif
    const Outcome run = Play("wait 2\nconsole crash error\n");
    ASSERT_EQ(run.ExitCode, 70) << run.Err;
    const auto prefs = Prefs();
    ASSERT_TRUE(prefs.contains("LastPaused")) << prefs.dump();
    EXPECT_EQ(std::stoll(prefs.at("LastPaused").get<std::string>()),
              std::stoll(prefs.at("LastVisitStarted").get<std::string>()) + 2);
}

// Start with a double tap in the middle of the screen; the race starts 0.9 s later.
constexpr const char* DoubleTap = "wait 1\ntap 540 860\nwait 0.1\ntap 540 860\nwait 1.5\n";

TEST_F(GameFlowTest, FinishingShowsTheWinScreenAndPlayingAgainLoadsAndStoresTheNextLevel) {
    // Far right, clear of the barrel in the middle lane, to the finish about 30 s on.
    const Outcome run = Play(std::string(DoubleTap) +
                             "drag 540 860 1070 860 0.3\nwait 36\npress UI/WinUI/PlayAgain\nwait 1\nquit\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_THAT(run.Err, HasSubstr("[Log] Possible: 60, Collected: "));
    EXPECT_EQ(LevelChanges(run.Err), (std::vector<std::string>{"GameLevel_1", "GameLevel_2"}));
    EXPECT_THAT(run.Err, Not(HasSubstr("[Error]")));
    EXPECT_THAT(run.Err, Not(HasSubstr("[Exception]")));
    EXPECT_EQ(StoredLevelIndex(), 1);

    // The next start goes straight to the level reached.
    const Outcome again = Play("wait 0.5\nquit\n");
    EXPECT_EQ(LevelChanges(again.Err), (std::vector<std::string>{"GameLevel_2"}));
}

TEST_F(GameFlowTest, ACrashShowsTheFailScreenAndReplaysTheSameLevel) {
    // Straight on into the barrel in the middle lane.
    const Outcome run = Play(std::string(DoubleTap) + "wait 12\npress UI/FailUI/PlayAgain\nwait 1\nquit\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_THAT(run.Err, Not(HasSubstr("[Log] Possible:")));
    EXPECT_EQ(LevelChanges(run.Err), (std::vector<std::string>{"GameLevel_1", "GameLevel_1"}));
    EXPECT_EQ(StoredLevelIndex(), 0);
}

TEST_F(GameFlowTest, BackGoesThroughTheLobbyToTheSameLevel) {
    const Outcome run = Play("wait 1\npress UI/Back\nwait 1\nquit\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(LevelChanges(run.Err), (std::vector<std::string>{"GameLevel_1", "LobbyScene", "GameLevel_1"}));
    EXPECT_EQ(StoredLevelIndex(), 0);
}

TEST_F(GameFlowTest, ARefreshPressedAsTheLobbyLeavesEndsQuietly) {
    // The lobby is replaced in the next frame; the download (offline, so it fails) ends after.
    const Outcome run = Play("press UI/RefreshConfigs\nwait 3\nquit\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(LevelChanges(run.Err), (std::vector<std::string>{"GameLevel_1"}));
    EXPECT_THAT(run.Err, Not(HasSubstr("[Error]")));
    EXPECT_THAT(run.Err, Not(HasSubstr("[Exception]")));
}

TEST_F(GameFlowTest, SettingsSwitchesAreStored) {
    const Outcome run =
        Play("wait 0.5\npress UI/OpenSettings\nwait 0.2\npress UI/Settings/Panel/Music/Switch\n"
             "wait 0.2\npress UI/Settings/Panel/Close\nwait 0.2\nquit\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const auto settings = nlohmann::json::parse(Prefs().at("GameSettingsModel").get<std::string>());
    EXPECT_EQ(settings.at("MusicEnabled"), false);
    EXPECT_EQ(settings.at("SoundEnabled"), true);
}

TEST_F(GameFlowTest, TheAutopilotPlaysLevelAfterLevel) {
    if (Run("--help").Out.find("--autoplay") == std::string::npos) {
        GTEST_SKIP() << "this build of the game has no --autoplay option yet";
    }
    // Three levels of about 30 s each, with their intros, endings and result screens.
    const Outcome run = Run("--headless --autoplay --data-dir '" + Data() + "' --seconds 150");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const auto levels = LevelChanges(run.Err);
    ASSERT_GE(levels.size(), 4u) << run.Err;
    EXPECT_EQ(std::vector<std::string>(levels.begin(), levels.begin() + 4),
              (std::vector<std::string>{"GameLevel_1", "GameLevel_2", "GameLevel_3", "GameLevel_1"}));
    EXPECT_GE(StoredLevelIndex(), 3);
    EXPECT_THAT(run.Err, Not(HasSubstr("[Error]")));
}

} // namespace

// Killed outright just after the last grant, the game has stored what the presses granted, and
// a restart reads it back.
TEST_F(GameFlowTest, GrantsSurviveAKillRightAfterThePress) {
    {
        auto store = vanta::KeyValueStore::Open(Data());
        store->SetString("CoinsModel", R"({"CoinsCount":1000})");
        store->Flush();
    }
    // The random purchase, last, pays and grants its skin when its two-second highlight run ends.
    std::ofstream(Script())
        << "wait 0.5\npress ChestsButton\npress MoreKeys\nwait 3.5\npress Chest1\npress Chest2\n"
           "wait 61\npress Gift\npress Open\nwait 1.5\npress Collect\n"
           "press SkinsButton\npress Buy\nwait 100000\n";
    const std::string binary = carvellatest::Executable(), data = Data(), script = Script().string();
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        setenv("CARVELLA_ADS_SECONDS", "3", 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(binary.c_str(), binary.c_str(), "--headless", "--data-dir", data.c_str(), "--script",
              script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto document = [](const nlohmann::json& stored, const char* key) {
        return stored.contains(key) ? nlohmann::json::parse(stored.at(key).get<std::string>())
                                    : nlohmann::json();
    };
    // The game runs on after the purchase: it is killed as soon as the store shows it.
    bool bought = false;
    for (int poll = 0; poll < 600 && !bought; ++poll) {
        // While the game creates its store, a listing may fail or come back empty.
        const nlohmann::json listed =
            nlohmann::json::parse(Run("prefs --data-dir '" + Data() + "'").Out, nullptr, false);
        const nlohmann::json skins = listed.is_object() ? document(listed, "SkinsModel") : nlohmann::json();
        bought = skins.is_object() && skins.at("RandomOpenCount") == 1;
        if (!bought) {
            ::usleep(100 * 1000);
        }
    }
    ::kill(game, SIGKILL);
    int status = 0;
    ::waitpid(game, &status, 0);
    ASSERT_TRUE(bought) << "the skin was never bought";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // What the killed game left in its log is listed before any restart.
    const nlohmann::json skins = document(Prefs(), "SkinsModel");
    EXPECT_EQ(skins.at("OwnedSkinIds").size(), 2u);
    EXPECT_EQ(skins.at("ActiveSkinId"), skins.at("OwnedSkinIds").at(1));

    ASSERT_EQ(Play("quit\n").ExitCode, 0);
    const nlohmann::json stored = Prefs();
    EXPECT_EQ(document(stored, "ChestsModel"),
              nlohmann::json::parse(R"({"KeysCount":1,"OpenedChestsCount":2})"));
    // A thousand, two chests of 20 to 60 coins and the first gift's 50, less the first price.
    const int coins = document(stored, "CoinsModel").at("CoinsCount").get<int>();
    EXPECT_GE(coins, 1000 + 2 * 20 + 50 - 200);
    EXPECT_LE(coins, 1000 + 2 * 60 + 50 - 200);
    EXPECT_EQ(document(stored, "PeriodicGiftModel").at("NextGiftBoxId"), "tenMinutes");
    EXPECT_EQ(document(stored, "SkinsModel"), skins);
}
