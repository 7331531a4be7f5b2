/*
 * Exercises the sending of crash reports that earlier runs left in a folder. The fixture writes
 * report files, starts the service over a scripted connection and compares the requests, the
 * remaining files and the log. An accepted report is deleted and the next one sent; a failure ends
 * the round and leaves the rest for the next start. The last test goes the other way: the running
 * service supplies the context, and the crash handler writes a report with it.
 */
#include "ScriptedConnection.h"
#include "ServicesFixture.h"

#include "game/models/LevelModel.h"
#include "game/services/CrashReportService.h"
#include "game/services/UserIdUtils.h"
#include "platform/core/Errors.h"
#include "platform/core/Utf.h"
#include "platform/crash/CrashHandler.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CrashReportServiceTest : public ServicesTest {
protected:
    CrashReportServiceTest() {
        // The endpoint must be set before a test calls Start, since the request address is built
        // from it. The folder is created here because opening an output file does not create
        // missing directories.
        UseSettings(R"({"vexil_endpoint":"https://logs.example.com"})");
        std::filesystem::create_directories(Reports);
    }
    // The handler is installed for the whole process, so it is removed after each test to keep it
    // from reaching into the next one.
    ~CrashReportServiceTest() override { vanta::CrashHandler::Uninstall(); }

    // A report as the handler writes one, crashed at `seconds`.
    std::string WriteReport(int seconds, const std::string& what = "SIGSEGV (invalid memory access)",
                            const std::string& log = "  [Error] e\n") const {
        char name[64];
        // The time is padded to 12 digits so that sorting by name is sorting by age: 100 becomes
        // "crash-000000000100-42.crash" and comes before 200.
        std::snprintf(name, sizeof name, "crash-%012d-42.crash", seconds);
        std::ofstream(Reports / name)
            << "crash report 1\nkind: signal\nwhat: " << what << "\ntime: " << seconds
            << "\nversion: 0.9\nlevel: 4\nscene: GameLevel_2\nstack:\n"
               "  /opt/game/carvella(_Z1fv+0x1) [0x2]\nlog:\n"
            << log << "end\n";
        return name;
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Reports)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no defined order; sorting makes the list comparable and puts the
        // oldest report first.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Unless Connection->Hold is set, requests are answered during construction, so a test may
    // drop the returned service at once and still find the round finished.
    std::unique_ptr<CrashReportService> Start(std::int32_t maxLogSize = 0) {
        CrashReportService::Options options;
        options.HttpSender = Connection;
        options.MaxLogSize = maxLogSize;
        return std::make_unique<CrashReportService>(Level, options);
    }

    std::filesystem::path Reports = Assets / vanta::CrashReportFolder::DirectoryName;
    std::shared_ptr<LevelModel> Level = std::make_shared<LevelModel>();
    std::shared_ptr<ScriptedConnection> Connection = std::make_shared<ScriptedConnection>();
};

TEST_F(CrashReportServiceTest, SendsTheReportsOldestFirstAsCrashesAndDeletesEachOnceAccepted) {
    // The newer report is written first, so the expected order can only come from the times and
    // not from the order of creation.
    const std::string second = WriteReport(200, "terminate after InvalidOperationError: \"x\"");
    const std::string first = WriteReport(100);
    const auto service = Start();
    ASSERT_EQ(Connection->Requests.size(), 2u);
    const std::string query =
        "https://logs.example.com/addlog?v=2&project=Daxcarvella&type=crash&uid=" + UserIdUtils::UserId();
    EXPECT_EQ(Connection->Requests[0].Uri, query);
    // The build is the 0.9 recorded in the report, not the version now running. The stack line is
    // made readable: the path shrinks to "carvella" and the symbol _Z1fv becomes f().
    EXPECT_EQ(
        Connection->Requests[0].Body,
        "{\"build\": \"0.9\",\n\"platform\": \"Linux\",\n\"level\": \"4\",\n\"scene\": \"GameLevel_2\"\n}\n\n"
        "Crash: SIGSEGV (invalid memory access) \ncarvella: f()+0x1 [0x2]\n\nLast log lines:\n[Error] e\n");
    EXPECT_THAT(Connection->Requests[1].Body,
                HasSubstr("Crash: terminate after InvalidOperationError: \"x\" \ncarvella: f()"));
    EXPECT_TRUE(Files().empty());
    EXPECT_THAT(
        LoggedStartingWith("Log: Crash report"),
        ElementsAre("Log: Crash report " + first + " sent.", "Log: Crash report " + second + " sent."));
    EXPECT_EQ(service->Sending()->Status(), korvane::tessel::zelotasks::ZeloTaskStatus::Resolved);
}

TEST_F(CrashReportServiceTest, OfflineOrRefusedTheUnsentReportsWait) {
    const std::string a = WriteReport(100), b = WriteReport(200), c = WriteReport(300);
    Connection->Status = 0;
    Start();
    EXPECT_EQ(Connection->Requests.size(), 1u) << "one at a time: the first failure stops the round";
    EXPECT_THAT(Files(), ElementsAre(a, b, c));
    EXPECT_THAT(LoggedStartingWith("Log: Crash reports: sending"),
                ElementsAre(HasSubstr(a + " failed (Got unexpected status from server")));
    EXPECT_THAT(LoggedStartingWith("Log: Crash reports: sending").front(),
                HasSubstr("3 wait for the next start"));

    // Online again: the first is taken, the second refused.
    Connection->Requests.clear();
    // Requests now stay open until AnswerOldest, so the round can be stepped: 200 deletes the
    // first report and sends the second, 503 keeps the second and stops before the third.
    Connection->Hold = true;
    auto service = Start();
    ASSERT_EQ(Connection->Requests.size(), 1u);
    Connection->AnswerOldest(200);
    ASSERT_EQ(Connection->Requests.size(), 2u);
    Connection->AnswerOldest(503);
    EXPECT_THAT(Files(), ElementsAre(b, c));

    // A send still running when the game ends leaves its report.
    Connection->Requests.clear();
    // The new service is built before the assignment destroys the old one, whose round had already
    // ended with the refusal.
    service = Start();
    ASSERT_EQ(Connection->Requests.size(), 1u);
    // Destroyed with its request unanswered: without an acceptance the report must stay.
    service.reset();
    EXPECT_THAT(Files(), ElementsAre(b, c));
}

TEST_F(CrashReportServiceTest, AtMostTenAreKeptTheOldestDroppedAndSaidInTheLog) {
    std::vector<std::string> names;
    // Times 10 to 120; the two oldest, 10 and 20, are over the limit of ten.
    for (int i = 1; i <= 12; ++i) {
        names.push_back(WriteReport(i * 10));
    }
    // With sending failing, no file disappears through acceptance, so what is missing afterwards
    // was removed by the limit alone.
    Connection->Status = 0;
    Start();
    EXPECT_EQ(Files(), std::vector<std::string>(names.begin() + 2, names.end()));
    EXPECT_THAT(LoggedStartingWith("Log: Crash reports: more than"),
                ElementsAre("Log: Crash reports: more than 10 were waiting; dropped the oldest: " + names[0] +
                            ", " + names[1] + "."));
}

TEST_F(CrashReportServiceTest, ADamagedOrUnfinishedReportIsMovedAsideLoggedAndNotSent) {
    // Two kinds of unusable file: one with its final name but no "end" line, and one still named
    // as partial. Neither may hold up the intact report written after them.
    std::ofstream(Reports / "crash-000000000050-1.crash") << "crash report 1\nkind: signal\n";
    std::ofstream(Reports / "crash-000000000060-1.partial") << "crash report 1\nkind: sig";
    const std::string good = WriteReport(100);
    Start();
    ASSERT_EQ(Connection->Requests.size(), 1u);
    EXPECT_THAT(Connection->Requests[0].Body, HasSubstr("Crash: SIGSEGV"));
    EXPECT_THAT(Files(),
                ElementsAre("crash-000000000050-1.crash.damaged", "crash-000000000060-1.partial.damaged"));
    // The partial file is logged first although its time, 60, is later than the 50 of the damaged
    // one.
    EXPECT_THAT(
        LoggedStartingWith("Warning: The crash report"),
        ElementsAre("Warning: The crash report crash-000000000060-1.partial was cut short; moved aside as "
                    "crash-000000000060-1.partial.damaged, not sent.",
                    "Warning: The crash report crash-000000000050-1.crash is damaged (crash report:3: it has "
                    "no end line); "
                    "moved aside as crash-000000000050-1.crash.damaged, not sent."));
}

TEST_F(CrashReportServiceTest, AReportOverTheSizeLimitIsCutAtACharacterBoundaryAndSent) {
    // Each line holds an "ä", two bytes in UTF-8, and forty of them take the body well past the
    // limit of 301 bytes.
    std::string log;
    for (int i = 0; i < 40; ++i) {
        log += "  [Error] ä" + std::to_string(i) + "\n";
    }
    WriteReport(100, "SIGSEGV (invalid memory access)", log);
    const std::int32_t limit = 301;
    Start(limit);
    ASSERT_EQ(Connection->Requests.size(), 1u);
    const std::string& body = Connection->Requests[0].Body;
    EXPECT_LE(body.size(), static_cast<std::size_t>(limit));
    // A cut that would split an "ä" moves back by one byte, so the body has 300 or 301 bytes and
    // never half a character.
    EXPECT_GE(body.size(), static_cast<std::size_t>(limit - 1));
    EXPECT_TRUE(vanta::IsValidUtf8(body));
    EXPECT_THAT(body, HasSubstr("Last log lines:\n[Error] ä0\n"));
    EXPECT_TRUE(Files().empty());
}

TEST_F(CrashReportServiceTest, KeepsTheLevelSceneVersionAndOnlyForwardedLogKindsForTheNextReport) {
    vanta::CrashHandler::Install(Reports);
    // Set before the service starts, while the messages below are logged after it; both must turn
    // up in the report.
    Level->LevelIndex = 7;
    const auto service = Start();
    vanta::ConsoleLog::Log("plain, never sent to the remote log");
    vanta::ConsoleLog::LogWarning("careful");
    vanta::ConsoleLog::LogError("broken\nsecond line");
    const auto file =
        vanta::CrashHandler::WriteErrorReport(std::make_exception_ptr(vanta::FatalError("boom")));
    ASSERT_FALSE(file.empty());
    const auto report = vanta::CrashReport::Parse(vanta::CrashReportFolder::Read(file));
    EXPECT_EQ(report.Field("what"), "FatalError: boom");
    EXPECT_EQ(report.Field("version"), "1.0");
    EXPECT_EQ(report.Field("level"), "7");
    EXPECT_TRUE(report.Field("scene"));
    // The plain message is left out, and the line break inside the error becomes a space so that
    // each entry stays on one line.
    EXPECT_THAT(report.Section("log"), ElementsAre("[Warning] careful", "[Error] broken second line"));
}

} // namespace
