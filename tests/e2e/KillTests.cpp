// The game killed with SIGKILL at random moments while it plays, over and over on one data
// directory: after every kill the store opens, every model document reads, and nothing that was
// flushed before the kill is lost, levels won and purchases made alike. CARVELLA_KILLS sets how
// many kills (./dev soak runs hundreds), CARVELLA_KILL_SEED replays a schedule.
#include "tests/support/GameProcess.h"
#include "tests/support/LocalHttpServer.h"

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
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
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
            [&](const std::string& message, const vanta::StackTrace&, vanta::LogType type) {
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
    // A run that ends with its script, nobody playing the race.
    std::unique_ptr<GameProcess> StartScript(const std::filesystem::path& script) const {
        return std::make_unique<GameProcess>(std::vector<std::string>{"--headless", "--screen", "216x384",
                                                                      "--data-dir", Data(), "--script",
                                                                      script.string()},
                                             _dir);
    }
    std::filesystem::path Dir() const { return _dir; }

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

// The meta-game's grants, each made by the script and followed by a screenshot line that logs
// "script:N: screenshot NAME...": once the log shows it, the grant was stored before the kill.
struct MetaGrant {
    const char* Name;
    std::function<bool(const nlohmann::json& store)> Granted;
};

nlohmann::json Document(const nlohmann::json& store, const char* key) {
    return store.contains(key) ? nlohmann::json::parse(store[key].get<std::string>(), nullptr, false)
                               : nlohmann::json();
}

const MetaGrant MetaGrants[] = {
    {"skin",
     [](const nlohmann::json& store) {
         const auto skins = Document(store, "SkinsModel");
         return skins.value("RandomOpenCount", 0) == 1 && skins["OwnedSkinIds"].size() == 2;
     }},
    {"chests",
     [](const nlohmann::json& store) {
         const auto chests = Document(store, "ChestsModel");
         return chests.value("OpenedChestsCount", 0) == 3 && chests.value("KeysCount", -1) == 0;
     }},
    {"gift",
     [](const nlohmann::json& store) {
         return Document(store, "PeriodicGiftModel").value("NextGiftBoxId", "") == "tenMinutes";
     }},
};

// Each run starts from these: coins for a skin, keys for three chests, the first gift ready.
const std::pair<const char*, const char*> MetaStart[] = {
    {"CoinsModel", R"({"CoinsCount":1000})"},
    {"SkinsModel", R"({"OwnedSkinIds":["default"],"ActiveSkinId":"default","RandomOpenCount":0})"},
    {"ChestsModel", R"({"KeysCount":3,"OpenedChestsCount":0})"},
    {"PeriodicGiftModel", R"({"LastGiftCollectTime":"2020-01-01T00:00:00Z","NextGiftBoxId":"minute"})"},
};

// A purchase, three chests and a gift; each grant is followed by a pause that stores nothing else,
// so a grant left unflushed would be lost to a kill in that pause, and by the marker line that
// `marker` makes of its name, when given.
void WriteMetaScript(const std::filesystem::path& script,
                     const std::function<std::string(const char*)>& marker = nullptr) {
    const auto mark = [&](const char* name) { return marker ? marker(name) + "\n" : std::string(); };
    std::ofstream(script) << "wait 0.3\n"
                             "press SkinsButton\npress Buy\nwait 2.5\n"
                          << mark("skin") << "wait 2\n"
                          << "press Cameras/Intro/MetaScreens/SkinsShop/Panel/Close\n"
                             "press ChestsButton\npress Chest1\npress Chest2\npress Chest3\nwait 0.1\n"
                          << mark("chests") << "wait 2\n"
                          << "press Next\nwait 0.1\npress Claim\n"
                             "press Gift\npress Open\nwait 1.2\npress Collect\nwait 0.1\n"
                          << mark("gift") << "wait 4\n";
}

void StoreMetaStart(const std::string& data) {
    auto store = vanta::KeyValueStore::Open(data);
    for (const auto& [key, document] : MetaStart) {
        store->SetString(key, document);
    }
    store->Flush();
}

TEST_F(KillTest, EveryPurchaseStoredBeforeAKillIsStillThereAfter) {
    const int kills = FromEnvironment("CARVELLA_KILLS", 12);
    const unsigned seed = static_cast<unsigned>(FromEnvironment("CARVELLA_KILL_SEED", 20261225));
    const auto shot = [&](const char* name) { return (Dir() / (std::string(name) + ".png")).string(); };
    const std::filesystem::path script = Dir() / "meta.txt";
    WriteMetaScript(script, [&](const char* name) { return "screenshot " + shot(name); });
    const auto restart = [&] { StoreMetaStart(Data()); };
    const auto witnessed = [&](const std::string& log, const MetaGrant& grant) {
        return log.find(": screenshot " + shot(grant.Name)) != std::string::npos;
    };

    // The first run plays the whole script: every grant is witnessed and stored, and its length
    // bounds the kill moments.
    restart();
    const auto started = std::chrono::steady_clock::now();
    auto first = StartScript(script);
    ASSERT_EQ(first->WaitFor(std::chrono::seconds(60)), 0) << first->Err();
    const auto length =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    const nlohmann::json whole = OpenStore();
    for (const MetaGrant& grant : MetaGrants) {
        ASSERT_TRUE(witnessed(first->Err(), grant)) << grant.Name << "\n" << first->Err();
        ASSERT_TRUE(grant.Granted(whole)) << grant.Name << ": " << whole.dump();
    }

    // One kill in each of `kills` equal slices of the run, at a random moment of its slice.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> within(0, 1);
    std::map<std::string, int> kept;
    for (int kill = 0; kill < kills && !HasFatalFailure(); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1) + " of " + std::to_string(kills) + ", seed " +
                     std::to_string(seed));
        restart();
        auto game = StartScript(script);
        std::this_thread::sleep_for(length * (kill + within(random)) / kills);
        if (!game->Kill()) {
            continue; // the script ended first: nothing to check that the first run did not
        }
        const std::string log = game->Err();
        ASSERT_EQ(log.find("[Error]"), std::string::npos) << log;
        const nlohmann::json after = OpenStore();
        for (const char* key : ModelKeys) {
            if (after.contains(key)) {
                ASSERT_TRUE(Document(after, key).is_object()) << key << ": " << after[key];
            }
        }
        for (const MetaGrant& grant : MetaGrants) {
            if (witnessed(log, grant)) {
                ASSERT_TRUE(grant.Granted(after))
                    << grant.Name << " was granted and is gone: " << after.dump() << "\nrun log:\n"
                    << log;
                ++kept[grant.Name];
            }
        }
    }
    EXPECT_GE(kept["skin"], 1) << "no kill fell after a purchase; the moments miss the grants";
    std::cout << kills << " kills during purchases; the script took " << length.count()
              << " ms; kept after a kill: " << kept["skin"] << " skins, " << kept["chests"]
              << " chest openings, " << kept["gift"] << " gifts\n";
}

// Each grant is one commit of the store: a kill right after any save of the run (the fault point
// "save" that development builds arm from CARVELLA_KILL_AT) finds every grant whole or not made.
TEST_F(KillTest, AKillAfterAnySaveLeavesEveryGrantWholeOrNotMadeAtAll) {
#ifndef CARVELLA_FAULT_POINTS
    GTEST_SKIP() << "only development builds arm fault points";
#endif
    const std::filesystem::path script = Dir() / "meta.txt";
    WriteMetaScript(script);
    std::map<std::string, int> seen;
    int save = 1;
    for (; save < 200 && !HasFatalFailure(); ++save) {
        SCOPED_TRACE("killed after save " + std::to_string(save));
        StoreMetaStart(Data());
        GameProcess game(
            {"--headless", "--screen", "216x384", "--data-dir", Data(), "--script", script.string()}, Dir(),
            {"CARVELLA_KILL_AT=save:" + std::to_string(save)});
        const auto started = std::chrono::steady_clock::now();
        const int exit = game.WaitFor(std::chrono::seconds(60));
        if (exit == 0) {
            break; // the whole run saved fewer times: every save has had its kill
        }
        ASSERT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60)) << game.Err();
        ASSERT_EQ(game.Err().find("[Error]"), std::string::npos) << game.Err();
        const nlohmann::json after = OpenStore();
        const auto skins = Document(after, "SkinsModel");
        const auto chests = Document(after, "ChestsModel");
        const int bought = skins.value("RandomOpenCount", -1);
        const int opened = chests.value("OpenedChestsCount", -1);
        const bool collected =
            Document(after, "PeriodicGiftModel").value("NextGiftBoxId", "") == "tenMinutes";
        // Coins spent means the skin is owned, and worn.
        ASSERT_EQ(skins["OwnedSkinIds"].size(), static_cast<std::size_t>(1 + bought)) << skins;
        ASSERT_EQ(skins.value("ActiveSkinId", ""), bought ? skins["OwnedSkinIds"][1] : "default") << skins;
        // A key spent means a chest counted as opened.
        ASSERT_EQ(chests.value("KeysCount", -1) + opened, 3) << chests;
        // What is left of the coins after the purchase and the gift's 50 is what the chests gave,
        // 20 to 60 each.
        const int fromChests =
            Document(after, "CoinsModel").value("CoinsCount", 0) - 1000 + 200 * bought - (collected ? 50 : 0);
        ASSERT_GE(fromChests, 20 * opened) << after.dump();
        ASSERT_LE(fromChests, 60 * opened) << after.dump();
        seen["skin bought"] += bought;
        seen["chests opened"] += opened > 0;
        seen["gift collected"] += collected;
    }
    EXPECT_GE(seen["gift collected"], 1) << "no kill came after the last grant";
    std::cout << save - 1 << " kills, one after each save; kept after them: " << seen["skin bought"]
              << " purchases, " << seen["chests opened"] << " chest openings, " << seen["gift collected"]
              << " gifts\n";
}

// A build that stores its statistics events and resends them, killed over and over against a
// server that answers 50 ms after it has taken an event: no session event is lost, and a kill that
// falls between the server's taking one and its answer makes it arrive twice (delivery is at
// least once); the test counts those.
TEST_F(KillTest, TheResendQueueLosesNoSessionEventToAKill) {
    if (!carvellatest::ResendsOfflineEvents()) {
        GTEST_SKIP() << "only a build with the resend option keeps its events across a kill";
    }
    const int kills = FromEnvironment("CARVELLA_KILLS", 20);
    const unsigned seed = static_cast<unsigned>(FromEnvironment("CARVELLA_KILL_SEED", 20261226));
    std::mutex mutex;
    std::vector<std::string> taken;
    vanta::testing::LocalHttpServer server;
    server.Server().Post("/event", [&](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard lock(mutex);
            taken.push_back(request.body);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        response.set_content("OK", "text/plain");
    });
    server.Start();
    std::ofstream(Dir() / "settings.json") << nlohmann::json{{"stats_endpoint", server.Url("")}}.dump();
    std::ofstream(Dir() / "long.txt") << "wait 100000\n";
    const auto start = [&] {
        return std::make_unique<GameProcess>(
            std::vector<std::string>{"--headless", "--data-dir", Data(), "--settings",
                                     (Dir() / "settings.json").string(), "--script",
                                     (Dir() / "long.txt").string()},
            Dir());
    };
    // Each (type, session) taken, counted.
    const auto counted = [&] {
        std::map<std::string, int> count;
        std::lock_guard lock(mutex);
        for (const std::string& body : taken) {
            const auto event = nlohmann::json::parse(body).at(0);
            if (event.at("type") != "fps_count") {
                count[event.at("type").get<std::string>() + " " +
                      (event.contains("session_id/ui64") ? event.at("session_id/ui64").dump() : "")] += 1;
            }
        }
        return count;
    };
    // Long enough for a last start to send what every killed one left, 50 ms an event.
    const auto waitFor = [&](const std::function<bool()>& done) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::seconds(30) + std::chrono::seconds(1) * kills;
        while (!done() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    };

    // The first run measures how long a start takes to send its session events.
    const auto started = std::chrono::steady_clock::now();
    auto first = start();
    ASSERT_TRUE(waitFor([&] { return counted().count("session_start 1") > 0; })) << first->Err();
    const auto length =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    first->Kill();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(0, static_cast<int>(length.count() * 2));
    for (int kill = 1; kill < kills; ++kill) {
        auto game = start();
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        game->Kill();
    }
    // A last start, left to send everything stored before it ends.
    auto last = start();
    const auto store = [&] {
        std::map<std::string, vanta::StoredValue> values;
        try {
            for (auto& entry : vanta::KeyValueStore::ReadEntries(Data())) {
                values.emplace(entry.Key, std::move(entry.Value));
            }
        } catch (const std::exception&) {
            // Read while the game writes it: the next look sees it.
        }
        return values;
    };
    const auto session = [](const std::map<std::string, vanta::StoredValue>& values) {
        const auto found = values.find("SessionIdKey");
        return found == values.end() ? std::int64_t{-1} : std::get<std::int64_t>(found->second);
    };
    ASSERT_TRUE(waitFor([&] {
        const auto values = store();
        const auto queue = values.find("notsendedevents");
        const bool waiting = queue != values.end() &&
                             std::get<std::string>(queue->second).find("session_") != std::string::npos;
        return last->Err().find("Init StatsEventSender") != std::string::npos && !waiting &&
               counted().count("session_start " + std::to_string(session(values))) > 0;
    })) << last->Err();
    ASSERT_TRUE(last->Signal(SIGTERM));
    ASSERT_EQ(last->WaitFor(std::chrono::seconds(30)), 0) << last->Err();

    // Every session the store counted was reported as begun, and every one before the last as ended.
    const std::int64_t sessions = session(store());
    const auto count = counted();
    int made = 0, twice = 0;
    std::vector<std::string> lost;
    for (std::int64_t id = 0; id <= sessions; ++id) {
        for (const char* type : {"session_start", "session_end"}) {
            if ((id == 0 && std::string(type) == "session_start") ||
                (id == sessions && std::string(type) == "session_end")) {
                continue;
            }
            const std::string key = std::string(type) + " " + std::to_string(id);
            ++made;
            const auto found = count.find(key);
            if (found == count.end()) {
                lost.push_back(key);
            } else {
                twice += found->second - 1;
            }
        }
    }
    EXPECT_THAT(lost, ::testing::IsEmpty());
    EXPECT_EQ(count.count("registration "), 1u);
    std::cout << kills << " kills against a server answering after 50 ms; a start sent its session events in "
              << length.count() << " ms; " << made << " session events made, " << lost.size() << " lost, "
              << twice << " sent twice (" << (made ? 100.0 * twice / made : 0) << "%)\n";
}

} // namespace
