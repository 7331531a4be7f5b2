// The built game run headless against the local collector: what a first and a second start send,
// and what they leave in the store.
#include "tests/support/RunGame.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

extern char** environ;

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

// tools/collector on a free port, stopped with the test.
class CollectorProcess {
public:
    CollectorProcess(const std::filesystem::path& record) {
        int out[2];
        if (pipe(out) != 0) {
            throw std::runtime_error("pipe");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string recordPath = record.string();
        const char* argv[] = {COLLECTOR_EXECUTABLE, "--port", "0", "--record", recordPath.c_str(), nullptr};
        const int spawned = posix_spawn(&_pid, COLLECTOR_EXECUTABLE, &actions, nullptr,
                                        const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            throw std::runtime_error("cannot start the collector");
        }
        // Its first line is the origin it listens on.
        FILE* stream = fdopen(out[0], "r");
        char line[256] = {};
        if (!std::fgets(line, sizeof line, stream)) {
            std::fclose(stream);
            throw std::runtime_error("the collector printed no origin");
        }
        std::fclose(stream);
        Origin = line;
        Origin.erase(Origin.find_last_not_of("\r\n") + 1);
    }
    ~CollectorProcess() {
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }

    std::string Origin;

private:
    pid_t _pid = 0;
};

class CollectorTest : public ::testing::Test {
protected:
    CollectorTest()
        : _dir(std::filesystem::temp_directory_path() /
               ("carvella_collector_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          _collector((std::filesystem::create_directories(_dir), _dir / "requests.jsonl")) {
        std::ofstream(_dir / "settings.json") << nlohmann::json{
            {"stats_endpoint", _collector.Origin},
            {"vexil_endpoint", _collector.Origin},
            {"config_server_dev", _collector.Origin},
            {"config_server_prod",
             _collector.Origin}}.dump();
    }
    ~CollectorTest() override { std::filesystem::remove_all(_dir); }

    carvellatest::Outcome Play(const std::string& script) const {
        std::ofstream(_dir / "script.txt") << script;
        return carvellatest::RunGame("--headless --data-dir '" + Data() + "' --settings '" +
                                         (_dir / "settings.json").string() + "' --script '" +
                                         (_dir / "script.txt").string() + "'",
                                     _dir, 120);
    }
    // Each request the collector recorded since the last ForgetRecorded, in arrival order.
    std::vector<nlohmann::ordered_json> Recorded() const {
        std::vector<nlohmann::ordered_json> requests;
        std::ifstream in(_dir / "requests.jsonl");
        std::size_t index = 0;
        for (std::string line; std::getline(in, line); ++index) {
            if (index >= _forgotten) {
                requests.push_back(nlohmann::ordered_json::parse(line));
            }
        }
        return requests;
    }
    // The statistics events by type, each the single object of its post.
    std::map<std::string, nlohmann::ordered_json> Events(std::vector<std::string>* bodies = nullptr) const {
        std::map<std::string, nlohmann::ordered_json> events;
        for (const auto& request : Recorded()) {
            if (request.at("path") != "/event") {
                continue;
            }
            EXPECT_EQ(request.at("method"), "POST");
            EXPECT_EQ(request.at("headers").at("Content-Type"), "text/plain");
            const std::string body = request.at("body");
            const auto posted = nlohmann::ordered_json::parse(body);
            EXPECT_EQ(posted.size(), 1u);
            events[posted[0].at("type")] = posted[0];
            if (bodies) {
                bodies->push_back(body);
            }
        }
        return events;
    }
    nlohmann::json Prefs() const {
        return nlohmann::json::parse(
            carvellatest::RunGame("prefs --data-dir '" + Data() + "'", _dir, 60).Out);
    }
    std::string Data() const { return (_dir / "data").string(); }
    const std::filesystem::path& Dir() const { return _dir; }
    const std::string& Origin() const { return _collector.Origin; }
    std::string DeviceId() const {
        std::string id;
        std::getline(std::ifstream(_dir / "data" / "device_id"), id);
        return id;
    }
    void ForgetRecorded() { _forgotten += Recorded().size(); }

private:
    std::filesystem::path _dir;
    CollectorProcess _collector;
    std::size_t _forgotten = 0;
};

// Enough frames for the loopback requests to go out before the script ends the run.
constexpr const char* LetRequestsGo = "wait 30\n";

TEST_F(CollectorTest, AFirstStartRegistersAndASecondStartReportsThePausedSession) {
    const auto first =
        Play(std::string(
                 "wait 1\npress UI/OpenSettings\nwait 0.1\npress UI/Settings/Panel/Eula\nwait 0.1\npause\n") +
             LetRequestsGo);
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    const std::string uid = DeviceId();
    ASSERT_FALSE(uid.empty());

    std::vector<std::string> bodies;
    auto events = Events(&bodies);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_THAT(bodies,
                ::testing::Contains(
                    R"([{"type":"registration","v":"2","user_status/pd8":"online","project":"Daxcarvella",)"
                    R"("version/pd16":")" CARVELLA_VERSION_TEXT R"(","env/pd32":"Unknown","uid":")" +
                    uid +
                    R"(","advertising_id/s":"empty","payer/pd8":"0","cash_paid/m1":"0.0",)"
                    R"("regdate":"1767268800","visits":1,"last_played_level_name/pd16":"0",)"
                    R"("last_played_level_id/ui32":0}])"));
    EXPECT_EQ(events["session_end"].at("session_id/ui64"), 0);
    EXPECT_EQ(events["session_end"].at("session_duration/ui64"), 0);
    EXPECT_EQ(events["session_end"].at("visits"), 0);
    EXPECT_EQ(events["session_start"].at("session_id/ui64"), 1);
    EXPECT_EQ(events["session_start"].at("visits"), 1);

    // The agreement page has no address in these settings: that error went to the remote log service.
    std::vector<nlohmann::ordered_json> logs;
    for (const auto& request : Recorded()) {
        if (std::string(request.at("path")).rfind("/addlog", 0) == 0) {
            logs.push_back(request);
        }
    }
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_THAT(std::string(logs[0].at("path")),
                StartsWith("/addlog?v=2&project=Daxcarvella&type=Endpoint%20"));
    EXPECT_THAT(std::string(logs[0].at("path")), ::testing::EndsWith("&uid=" + uid));
    EXPECT_THAT(std::string(logs[0].at("body")),
                StartsWith("{\"build\": \"" CARVELLA_VERSION_TEXT
                           "\",\n\"platform\": \"Linux\",\n\"logtype\": "
                           "\"Error\"\n}\n\nEndpoint 'publisher_site' is not configured\n"));

    auto prefs = Prefs();
    EXPECT_EQ(prefs.at("SessionIdKey"), 1);
    EXPECT_EQ(prefs.at("RegDateKey"), "1767268800");
    EXPECT_EQ(prefs.at("LastPaused"), "1767268801");
    EXPECT_EQ(prefs.at("AppId"), uid);
    EXPECT_FALSE(prefs.contains("notsendedevents"));

    // The run ended while paused, one second into its session.
    ForgetRecorded();
    const auto second = Play(LetRequestsGo);
    ASSERT_EQ(second.ExitCode, 0) << second.Err;
    events = Events();
    EXPECT_EQ(events.size(), 2u);
    EXPECT_FALSE(events.contains("registration"));
    EXPECT_EQ(events["session_end"].at("session_id/ui64"), 1);
    EXPECT_EQ(events["session_end"].at("session_duration/ui64"), 1);
    EXPECT_EQ(events["session_start"].at("session_id/ui64"), 2);
    EXPECT_EQ(events["session_start"].at("last_visit/datetime"), "1767268801");
    EXPECT_EQ(events["session_start"].at("regdate"), "1767268800");
    prefs = Prefs();
    EXPECT_EQ(prefs.at("SessionIdKey"), 2);
    EXPECT_FALSE(prefs.contains("LastPaused"));
}

TEST_F(CollectorTest, WithoutEndpointsTheGameRunsOfflineAndStoresNoEvents) {
    // Past the first frame-rate report too.
    const auto run = carvellatest::RunGame("--headless --data-dir '" + Data() + "' --seconds 70", Dir(), 120);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_THAT(run.Err, ::testing::Not(HasSubstr("[Exception]")));
    const auto prefs = Prefs();
    EXPECT_EQ(prefs.at("SessionIdKey"), 1);
    EXPECT_FALSE(prefs.contains("notsendedevents"));
}

TEST_F(CollectorTest, TheCollectorServesTheConfigurationOnBothPathsAndRecordsEveryRequest) {
    httplib::Client client(Origin());
    const auto dev = client.Get("/getconfig?projectname=Carvella&configName=DevConfigs");
    const auto prod = client.Get("/prodconfig/download/?projectIdent=Carvella");
    ASSERT_TRUE(dev && prod);
    const std::string shipped = carvellatest::ReadFile(CARVELLA_ASSETS "/config.json");
    EXPECT_EQ(dev->status, 200);
    EXPECT_EQ(dev->body, shipped);
    EXPECT_EQ(prod->body, shipped);
    const auto posted = client.Post("/addlog?v=2&type=a%20b", "line\n\u0001", "text/plain");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200);
    const auto elsewhere = client.Get("/elsewhere");
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->status, 404);

    const auto recorded = Recorded();
    ASSERT_EQ(recorded.size(), 4u);
    EXPECT_EQ(recorded[0].at("path"), "/getconfig?projectname=Carvella&configName=DevConfigs");
    EXPECT_EQ(recorded[1].at("path"), "/prodconfig/download/?projectIdent=Carvella");
    EXPECT_EQ(recorded[2].at("method"), "POST");
    EXPECT_EQ(recorded[2].at("path"), "/addlog?v=2&type=a%20b");
    EXPECT_EQ(recorded[2].at("headers").at("Content-Type"), "text/plain");
    EXPECT_EQ(recorded[2].at("headers").at("Host"), Origin().substr(std::string("http://").size()));
    EXPECT_FALSE(recorded[2].at("headers").contains("REMOTE_ADDR")) << "only what the client sent";
    EXPECT_EQ(recorded[2].at("body"), "line\n\u0001");
    EXPECT_EQ(recorded[3].at("path"), "/elsewhere");
}

} // namespace
