// The built game run headless against the local collector: what a first and a second start send,
// and what they leave in the store.
#include "platform/crash/CrashReportFolder.h"
#include "tests/support/CollectorProcess.h"
#include "tests/support/RunGame.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

using carvellatest::CollectorProcess;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;
using namespace std::string_literals;

// Runs the game against a collector that writes its requests to requests.jsonl, which Recorded,
// Bodies and CrashPosts then examine. The directory name joins the process id and the test name,
// so tests running at the same time do not share files. The data directory stays the same within a
// test, so successive Play calls are successive starts of one installation.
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

    // With online false the settings argument is left out, so the run knows none of the
    // collector's addresses. It still uses the same data directory, and what it stores there is
    // found by the next run.
    carvellatest::Outcome Play(const std::string& script, bool online = true) const {
        std::ofstream(_dir / "script.txt") << script;
        const std::string settings = online ? " --settings '" + (_dir / "settings.json").string() + "'" : "";
        return carvellatest::RunGame("--headless --data-dir '" + Data() + "'" + settings + " --script '" +
                                         (_dir / "script.txt").string() + "'",
                                     _dir, 120, carvellatest::LetCrashesThrough());
    }
    // Each request the collector recorded since the last ForgetRecorded, in arrival order.
    std::vector<nlohmann::ordered_json> Recorded() const {
        std::vector<nlohmann::ordered_json> requests;
        std::ifstream in(_dir / "requests.jsonl");
        std::size_t index = 0;
        // The index counts every line of the file, forgotten ones included, because _forgotten is
        // a position from its start. A line that is not JSON throws and fails the test.
        for (std::string line; std::getline(in, line); ++index) {
            if (index >= _forgotten) {
                requests.push_back(nlohmann::ordered_json::parse(line));
            }
        }
        return requests;
    }
    // The body of each statistics post by its event's type; each post holds a single event.
    std::map<std::string, std::string> Bodies() const {
        // Keeps the raw text rather than the parsed event, so that callers compare the order of
        // the fields and the way values are quoted, not just their content.
        std::map<std::string, std::string> bodies;
        for (const auto& request : Recorded()) {
            if (request.at("path") != "/event") {
                continue;
            }
            EXPECT_EQ(request.at("method"), "POST");
            EXPECT_EQ(request.at("headers").at("Content-Type"), "text/plain");
            const std::string body = request.at("body");
            const auto posted = nlohmann::ordered_json::parse(body);
            EXPECT_EQ(posted.size(), 1u);
            // emplace refuses a type that is already there, so a second event of the same type is
            // reported here instead of being silently dropped.
            EXPECT_TRUE(bodies.emplace(posted[0].at("type"), body).second) << "sent twice: " << body;
        }
        return bodies;
    }
    // Asks the game binary itself, through its prefs command, and parses what it prints. Output
    // that is not JSON throws.
    nlohmann::json Prefs() const {
        return nlohmann::json::parse(
            carvellatest::RunGame("prefs --data-dir '" + Data() + "'", _dir, 60).Out);
    }
    std::string Data() const { return (_dir / "data").string(); }
    const std::filesystem::path& Dir() const { return _dir; }
    const std::string& Origin() const { return _collector.Origin; }
    // Gives the first line of the file, or an empty string when there is no file, which is why the
    // caller checks for that.
    std::string DeviceId() const {
        std::string id;
        std::getline(std::ifstream(_dir / "data" / "device_id"), id);
        return id;
    }
    // Moves the starting position and leaves the file alone. After four recorded requests
    // _forgotten becomes 4 and the next visible one has index 4. The sum is needed because
    // Recorded returns only what is not yet forgotten.
    void ForgetRecorded() { _forgotten += Recorded().size(); }

private:
    std::filesystem::path _dir;
    CollectorProcess _collector;
    std::size_t _forgotten = 0;
};

// Enough frames for the loopback requests to go out before the script ends the run.
constexpr const char* LetRequestsGo = "wait 30\n";

// What every statistics event ends with: the sender's mark, the analytics manager's fields and
// the game's common parameters, in their order. Every headless run starts its clock at 1767268800.
std::string CommonParameters(const std::string& uid, int visits) {
    // The closing brace and bracket at the end match the ones the caller opens before the event's
    // own fields. visits is written as a bare number, while most of the neighbouring values are
    // quoted text.
    return R"("user_status/pd8":"online","project":"Daxcarvella","version/pd16":")" CARVELLA_VERSION_TEXT
           R"(","env/pd32":"Unknown","uid":")" +
           uid +
           R"(","advertising_id/s":"empty","payer/pd8":"0","cash_paid/m1":"0.0","regdate":"1767268800",)"
           R"("visits":)" +
           std::to_string(visits) + R"(,"last_played_level_name/pd16":"0","last_played_level_id/ui32":0}])";
}

TEST_F(CollectorTest, AFirstStartRegistersAndASecondStartReportsThePausedSession) {
    // An ordinary if, not a preprocessor one, so the rest of the test is compiled whichever way
    // the build is set.
    if (CARVELLA_RESEND_OFFLINE_EVENTS) {
        GTEST_SKIP() << "events resent from the store carry every value as text";
    }
    const auto first =
        Play(std::string(
                 "wait 1\npress UI/OpenSettings\nwait 0.1\npress UI/Settings/Panel/Eula\nwait 0.1\npause\n") +
             LetRequestsGo);
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    const std::string uid = DeviceId();
    // The id is part of every expected body, so an empty one would make the comparisons below
    // meaningless.
    ASSERT_FALSE(uid.empty());

    // On a first start there is no earlier session, yet a session_end goes out with id 0, duration
    // 0 and visits 0. The new session then has id 1 and visits 1.
    EXPECT_THAT(
        Bodies(),
        UnorderedElementsAre(
            std::pair{"session_end"s, R"([{"type":"session_end","v":"2","session_id/ui64":0,)"
                                      R"("session_duration/ui64":0,)" +
                                          CommonParameters(uid, 0)},
            std::pair{"session_start"s,
                      R"([{"type":"session_start","v":"2","last_visit/datetime":"1767268800",)"
                      R"("session_id/ui64":1,)" +
                          CommonParameters(uid, 1)},
            std::pair{"registration"s, R"([{"type":"registration","v":"2",)" + CommonParameters(uid, 1)}));

    // The agreement page has no address in these settings: that error went to the remote log service.
    std::vector<nlohmann::ordered_json> logs;
    for (const auto& request : Recorded()) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        if (std::string(request.at("path")).rfind("/addlog", 0) == 0) {
            logs.push_back(request);
        }
    }
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].at("method"), "POST");
    // The message itself is the type, percent-encoded: a quote becomes %27 and a space %20, while
    // the underscore stays.
    EXPECT_EQ(logs[0].at("path"),
              "/addlog?v=2&project=Daxcarvella&type=Endpoint%20%27publisher_site%27%20is%20"
              "not%20configured&uid=" +
                  uid);
    EXPECT_EQ(logs[0].at("headers").at("Content-Type"), "text/plain");
    EXPECT_EQ(logs[0].at("body"),
              "{\"build\": \"" CARVELLA_VERSION_TEXT "\",\n\"platform\": \"Linux\",\n"
              "\"logtype\": \"Error\"\n}\n\nEndpoint 'publisher_site' is not configured\n");

    auto prefs = Prefs();
    EXPECT_EQ(prefs.at("SessionIdKey"), 1);
    EXPECT_EQ(prefs.at("LastVisitStarted"), "1767268800");
    EXPECT_EQ(prefs.at("RegDateKey"), "1767268800");
    // The script waits 1, 0.1 and 0.1 seconds before it pauses. The 1.2 seconds are stored as
    // whole ones, so 1767268800 becomes 1767268801.
    EXPECT_EQ(prefs.at("LastPaused"), "1767268801");
    EXPECT_EQ(prefs.at("AppId"), uid);
    EXPECT_FALSE(prefs.contains("notsendedevents"));

    // The run ended while paused, one second into its session.
    ForgetRecorded();
    const auto second = Play(LetRequestsGo);
    ASSERT_EQ(second.ExitCode, 0) << second.Err;
    // The duration is LastPaused less LastVisitStarted, 1767268801 - 1767268800 = 1, and
    // last_visit repeats the time of the pause. The session_end still carries visits 1, the
    // session_start already 2. There is no second registration.
    EXPECT_THAT(Bodies(),
                UnorderedElementsAre(
                    std::pair{"session_end"s, R"([{"type":"session_end","v":"2","session_id/ui64":1,)"
                                              R"("session_duration/ui64":1,)" +
                                                  CommonParameters(uid, 1)},
                    std::pair{"session_start"s,
                              R"([{"type":"session_start","v":"2","last_visit/datetime":"1767268801",)"
                              R"("session_id/ui64":2,)" +
                                  CommonParameters(uid, 2)}));
    prefs = Prefs();
    EXPECT_EQ(prefs.at("SessionIdKey"), 2);
    EXPECT_EQ(prefs.at("LastVisitStarted"), "1767268800");
    EXPECT_EQ(prefs.at("RegDateKey"), "1767268800");
    EXPECT_EQ(prefs.at("AppId"), uid);
    // This run did not pause, so the mark of the first one must be gone. Left behind, it would
    // describe a session that has already been reported.
    EXPECT_FALSE(prefs.contains("LastPaused"));
    EXPECT_FALSE(prefs.contains("notsendedevents"));
}

TEST_F(CollectorTest, WithoutEndpointsTheGameRunsOffline) {
    // Past the first frame-rate report too.
    const auto run = carvellatest::RunGame("--headless --data-dir '" + Data() + "' --seconds 70", Dir(), 120);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_THAT(run.Err, ::testing::Not(HasSubstr("[Exception]")));
    const auto prefs = Prefs();
    EXPECT_EQ(prefs.at("SessionIdKey"), 1);
    // The expected value is the switch itself: unsent events are stored for later if the build
    // resends them, and otherwise leave no key.
    EXPECT_EQ(prefs.contains("notsendedevents"), CARVELLA_RESEND_OFFLINE_EVENTS);
}

// Without the build switch a failed send is lost; with it, what a start made offline reaches the
// server at the next start online, oldest first, each event once.
TEST_F(CollectorTest, EventsMadeOfflineArriveLaterOnlyWhenTheBuildResendsThem) {
    // This run makes session_end 0, session_start 1 and registration, none of which can reach the
    // collector, so nothing has to be forgotten before the online run.
    const auto offline = Play("wait 1\n", false);
    ASSERT_EQ(offline.ExitCode, 0) << offline.Err;
    // Headless frames outrun the loopback answers, and the stored events go one after another.
    const auto online = Play("wait 600\n");
    ASSERT_EQ(online.ExitCode, 0) << online.Err;

    std::vector<std::string> arrived;
    for (const auto& request : Recorded()) {
        if (request.at("path") == "/event") {
            const auto event = nlohmann::ordered_json::parse(std::string(request.at("body"))).at(0);
            std::string line = event.at("type");
            // Frame-rate reports are left out, as the long run may add them and the lists below
            // name only the session events and the registration.
            if (line == "fps_count") {
                continue;
            }
            if (event.contains("session_id/ui64")) {
                const auto& id = event.at("session_id/ui64");
                // A resent event carries its id as text, a fresh one as a number. Calling dump on
                // text would keep the quotes, so the two cases are separated and both give, for
                // example, "session_end 1".
                line += " " + (id.is_string() ? id.get<std::string>() : id.dump());
            }
            arrived.push_back(line);
        }
    }
    if (CARVELLA_RESEND_OFFLINE_EVENTS) {
        // ElementsAre also checks the order: the three stored events come first, then the two of
        // the online start. session_end 1 closes the session that was begun offline.
        EXPECT_THAT(arrived, ElementsAre("session_end 0", "session_start 1", "registration", "session_end 1",
                                         "session_start 2"));
    } else {
        // Sent side by side, so they may arrive either way round.
        EXPECT_THAT(arrived, UnorderedElementsAre("session_end 1", "session_start 2"));
    }
    // Only a frame-rate report made as the run ended may still wait for the next start.
    const auto prefs = Prefs();
    // The preference is itself a string of JSON, hence the second parse. The first entry of each
    // stored event names its type, with the value held under "date".
    if (prefs.contains("notsendedevents")) {
        for (const auto& stored :
             nlohmann::json::parse(std::string(prefs.at("notsendedevents"))).at("Events")) {
            EXPECT_EQ(stored.at("StatParamEntries").at(0),
                      (nlohmann::json{{"key", "type"}, {"date", "fps_count"}, {"postfix", ""}}));
        }
    }
}

// Talks to the collector directly, without the game, so a failure here points at the collector on
// which the other tests depend.
TEST_F(CollectorTest, TheCollectorServesTheConfigurationOnBothPathsAndRecordsEveryRequest) {
    httplib::Client client(Origin());
    const auto dev = client.Get("/getconfig?projectname=Carvella&configName=DevConfigs");
    const auto prod = client.Get("/prodconfig/download/?projectIdent=Carvella");
    // Both results must hold an answer before they are dereferenced below.
    ASSERT_TRUE(dev && prod);
    const std::string shipped = carvellatest::ReadFile(CARVELLA_ASSETS "/config.json");
    EXPECT_EQ(dev->status, 200);
    EXPECT_EQ(dev->body, shipped);
    EXPECT_EQ(prod->body, shipped);
    // The body has a line break and a control character, which must come back unchanged although
    // Recorded reads one request per line. The %20 in the path must stay encoded.
    const auto posted = client.Post("/addlog?v=2&type=a%20b", "line\n\u0001", "text/plain");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200);
    const auto elsewhere = client.Get("/elsewhere");
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->status, 404);

    const auto recorded = Recorded();
    // The request answered with 404 is recorded as well, which makes four.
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

// The crash reports of the binary, oldest first.
std::vector<std::filesystem::path> CrashReports(const std::string& data) {
    // Uses the game's own CrashReportFolder, so the tests see the reports as the game lists them.
    // The newest is at the back.
    return vanta::CrashReportFolder(data + "/crashes").Reports();
}

std::vector<nlohmann::ordered_json> CrashPosts(const std::vector<nlohmann::ordered_json>& recorded) {
    std::vector<nlohmann::ordered_json> posts;
    for (const auto& request : recorded) {
        // The ampersands on both sides limit the match to the exact type, so a log whose type
        // merely begins with "crash" is not taken.
        if (std::string(request.at("path")).find("&type=crash&") != std::string::npos) {
            posts.push_back(request);
        }
    }
    return posts;
}

TEST_F(CollectorTest, EachWayOfCrashingLeavesOneReportThatWaitsOfflineAndTheNextStartOnlineDelivers) {
#ifndef CARVELLA_CHEATS
    GTEST_SKIP() << "a release build has no console command to crash with";
#endif
    // A death by signal is reported as 128 plus its number, so SIGABRT, 6 on Linux, gives 134.
    // terminate and abort share that code, and the What line tells them apart.
    const struct {
        const char* Kind;
        int ExitCode;
        const char* What;
    } routes[] = {
        {"error", 70, "what: FatalError: A crash raised from the console."},
        {"terminate", 128 + SIGABRT, "what: terminate without an error"},
        {"segv", 128 + SIGSEGV, "what: SIGSEGV (invalid memory access)"},
        {"abort", 128 + SIGABRT, "what: SIGABRT (abort)"},
    };
    // Holds the expected reasons in the order of the crashes. Its size is also the number of
    // earlier reports: in the third round it is 2, so three files must be there.
    std::vector<std::string> whats;
    // Offline: every start after the first tries the waiting reports and keeps them.
    for (const auto& route : routes) {
        SCOPED_TRACE(route.Kind);
        const auto run = Play(std::string("wait 1\nconsole crash ") + route.Kind + "\nwait 1\n", false);
        EXPECT_EQ(run.ExitCode, route.ExitCode) << run.Err;
        const auto reports = CrashReports(Data());
        ASSERT_EQ(reports.size(), whats.size() + 1) << run.Err;
        const std::string text = carvellatest::ReadFile(reports.back());
        // The line breaks on both sides make this match a whole line, not a part of a longer one.
        EXPECT_THAT(text, HasSubstr(std::string("\n") + route.What + "\n"));
        EXPECT_THAT(text, HasSubstr("\nversion: " CARVELLA_VERSION_TEXT "\nlevel: 0\nscene: GameLevel_1\n"));
        EXPECT_THAT(text, ::testing::EndsWith("\nend\n"));
        whats.push_back(std::string(route.What).substr(std::string("what: ").size()));
    }
    // A start that ends normally without a connection must neither lose a waiting report nor add
    // one.
    const auto offline = Play("wait 1\n", false);
    ASSERT_EQ(offline.ExitCode, 0) << offline.Err;
    EXPECT_EQ(CrashReports(Data()).size(), 4u);

    // Headless frames run much faster than real time; four loopback posts one after another need
    // more of them than one.
    const auto online = Play("wait 600\n");
    ASSERT_EQ(online.ExitCode, 0) << online.Err;
    // A delivered report is removed from the folder, so it cannot be sent again by a later start.
    EXPECT_TRUE(CrashReports(Data()).empty());
    const auto posts = CrashPosts(Recorded());
    ASSERT_EQ(posts.size(), 4u);
    for (std::size_t i = 0; i < posts.size(); ++i) {
        EXPECT_THAT(std::string(posts[i].at("path")),
                    StartsWith("/addlog?v=2&project=Daxcarvella&type=crash&uid="));
        const std::string body = posts[i].at("body");
        // Post i is compared with crash i, so this also checks that the reports go out oldest
        // first. The reason is followed by a space before the line break.
        EXPECT_THAT(body, StartsWith("{\"build\": \"" CARVELLA_VERSION_TEXT "\",\n\"platform\": \"Linux\",\n"
                                     "\"level\": \"0\",\n\"scene\": \"GameLevel_1\"\n}\n\nCrash: " +
                                     whats[i] + " \n"));
        // The game's own functions are named in the stack, without the directory they ran from.
        EXPECT_THAT(body, HasSubstr("carvella: main+"));
        EXPECT_THAT(body, ::testing::Not(HasSubstr(CARVELLA_EXECUTABLE)));
    }
    EXPECT_THAT(online.Err, HasSubstr("[Log] Crash report crash-"));
}

TEST_F(CollectorTest, ADamagedReportIsMovedAsideWithALogLineNotSentAndTheGamePlaysOn) {
    // The game has not run yet in this test, so the folder has to be made here; the stream would
    // not create it.
    std::filesystem::create_directories(Data() + "/crashes");
    std::ofstream(Data() + "/crashes/crash-000000000001-1.crash") << "\x89PNG garbage";
    const auto run = Play(LetRequestsGo);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_THAT(
        run.Err,
        HasSubstr("[Warning] The crash report crash-000000000001-1.crash is damaged (crash report:1: it does "
                  "not start with \"crash report 1\"); moved aside as "
                  "crash-000000000001-1.crash.damaged, not sent."));
    // The file is renamed rather than deleted, so its content can still be examined.
    EXPECT_TRUE(std::filesystem::exists(Data() + "/crashes/crash-000000000001-1.crash.damaged"));
    EXPECT_TRUE(CrashPosts(Recorded()).empty());
    EXPECT_FALSE(Bodies().empty()) << "the game went on to start its session";
}

} // namespace
