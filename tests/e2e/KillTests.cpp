// The game killed with SIGKILL at random moments while it plays, over and over on one data
// directory: after every kill the store opens, every model document reads, and nothing that was
// flushed before the kill is lost. CARVELLA_KILLS sets how many kills (./dev soak runs hundreds),
// CARVELLA_KILL_SEED replays a schedule.
#include "tests/support/GameProcess.h"

#include "platform/core/ConsoleLog.h"
#include "platform/store/KeyValueStore.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <variant>

namespace {

using carvellatest::GameProcess;

constexpr const char* ModelKeys[] = {"LevelModel",  "CoinsModel", "GameSettingsModel",
                                     "ChestsModel", "SkinsModel", "PeriodicGiftModel"};

int FromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

// Levels the log shows as won and then stored: the finish line ("Possible: ..."), then the change
// to the next level, which the game makes only after flushing the new level index.
int FlushedWins(const std::string& log) {
    static const std::regex change(R"(ChangeContext\(\w+, module, GameLevel_\d+\))");
    int wins = 0;
    bool finished = false;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("[Log] Possible: ") != std::string::npos) {
            finished = true;
        } else if (std::regex_search(line, change)) {
            wins += finished ? 1 : 0;
            finished = false;
        }
    }
    return wins;
}

class KillTest : public ::testing::Test {
protected:
    KillTest()
        : _dir(std::filesystem::temp_directory_path() / ("carvella_kill_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        // A few settings changes to flush besides the levels the autopilot wins.
        std::ofstream(_dir / "script.txt") << "wait 0.3\npress UI/OpenSettings\nwait 0.1\n"
                                              "press UI/Settings/Panel/Music/Switch\nwait 0.1\n"
                                              "press UI/Settings/Panel/Sound/Switch\nwait 0.1\n"
                                              "press UI/Settings/Panel/Close\n";
    }
    ~KillTest() override { std::filesystem::remove_all(_dir); }

    std::string Data() const { return (_dir / "data").string(); }

    // Opens the store as the next start of the game does, and says what it holds.
    nlohmann::json OpenStore() const {
        std::vector<std::string> errors;
        const auto subscription = vanta::ConsoleLog::LogMessageReceived() +=
            [&](const std::string& message, const std::string&, vanta::LogType type) {
                if (type != vanta::LogType::Log) {
                    errors.push_back(message);
                }
            };
        nlohmann::json values = nlohmann::json::object();
        try {
            for (const auto& entry : vanta::KeyValueStore::Open(Data())->Entries()) {
                std::visit([&](const auto& value) { values[entry.Key] = value; }, entry.Value);
            }
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the store does not open: " << error.what();
        }
        vanta::ConsoleLog::LogMessageReceived() -= subscription;
        EXPECT_THAT(errors, ::testing::IsEmpty()) << "opening the store logged these";
        return values;
    }

    std::unique_ptr<GameProcess> Start() const {
        return std::make_unique<GameProcess>(
            std::vector<std::string>{"--headless", "--autoplay", "--data-dir", Data(), "--script",
                                     (_dir / "script.txt").string(), "--seconds", "100000"},
            _dir);
    }

    // Kills the game and checks what the next start finds.
    void KillAndCheck(GameProcess& game) {
        ASSERT_TRUE(game.Kill()) << "the game ended by itself:\n" << game.Err();
        const std::string log = game.Err();
        // Up to the kill the run had nothing to complain of, the store and documents included.
        ASSERT_EQ(log.find("[Error]"), std::string::npos) << log;
        ASSERT_EQ(log.find("[Exception]"), std::string::npos) << log;

        // The store is opened as the next start opens it: whole, with every document readable.
        const nlohmann::json after = OpenStore();
        if (HasFatalFailure()) {
            return;
        }
        for (const auto& [key, value] : _before.items()) {
            ASSERT_TRUE(after.contains(key)) << key << " was flushed before and is gone";
        }
        for (const char* key : ModelKeys) {
            if (after.contains(key)) {
                ASSERT_TRUE(after[key].is_string()) << key;
                const auto document = nlohmann::json::parse(after[key].get<std::string>(), nullptr, false);
                ASSERT_TRUE(document.is_object()) << key << ": " << after[key];
            }
        }
        for (const auto& [key, value] : after.items()) {
            ASSERT_EQ(key.find(".damaged"), std::string::npos) << key;
        }
        const int stored =
            after.contains("LevelModel")
                ? nlohmann::json::parse(after["LevelModel"].get<std::string>()).value("LevelIndex", -1)
                : 0;
        // The wins the log witnessed were flushed; one more may have been flushed just before the
        // kill, ahead of its log line.
        const int witnessed = Level + FlushedWins(log);
        ASSERT_GE(stored, witnessed) << "a won level was lost; run log:\n" << log;
        ASSERT_LE(stored, witnessed + 1) << log;
        BeyondWitness += stored - witnessed;
        Level = stored;
        _before = after;
    }

    int Level = 0;
    int BeyondWitness = 0;

private:
    std::filesystem::path _dir;
    nlohmann::json _before = nlohmann::json::object();
};

TEST_F(KillTest, EveryRestartFindsTheStoreWholeAndNothingFlushedLost) {
    const int kills = FromEnvironment("CARVELLA_KILLS", 24);
    const unsigned seed = static_cast<unsigned>(FromEnvironment("CARVELLA_KILL_SEED", 20261224));

    // The first run measures how long a level takes on this machine and build, so that the kill
    // moments span a start, a level with its flush, and the next scene load.
    const auto started = std::chrono::steady_clock::now();
    auto first = Start();
    while (FlushedWins(first->Err()) == 0 && !first->HasEnded() &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(60)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto level =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    ASSERT_GE(FlushedWins(first->Err()), 1) << "the autopilot won no level in a minute:\n" << first->Err();
    KillAndCheck(*first);

    std::mt19937 random(seed);
    // The first level is the shortest, and a run killed early replays its level at the next start.
    std::uniform_int_distribution<int> moment(0, static_cast<int>(level.count() * 5 / 2));
    for (int kill = 1; kill < kills && !HasFatalFailure(); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1) + " of " + std::to_string(kills) + ", seed " +
                     std::to_string(seed));
        auto game = Start();
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        KillAndCheck(*game);
    }
    EXPECT_GE(Level, 2) << "hardly a level was won between kills; the moments miss the flush";
    std::cout << kills << " kills survived; a level took " << level.count() << " ms; " << Level
              << " levels won and kept; " << BeyondWitness
              << " kills fell between a level's flush and its log line\n";
}

} // namespace
