/*
 * Runs RemoteConfigsService::UpdateConfigs against a loopback server and checks what a download
 * does to the configuration in use, the stored copy and the log. The fixture starts the server,
 * points the settings at it, fills the store and creates the service, in that order. A test then
 * sets the answer, calls UpdateConfigs and polls the driver until the task completes. A good
 * document is applied and stored, a faulty one may be applied in part but is not stored, and a
 * failed request changes nothing. The server's handler runs on other threads, so the scripted
 * answer and the recorded targets share a mutex.
 */
#include "ServicesFixture.h"

#include "tests/support/LocalHttpServer.h"
#include "tests/support/PollLoop.h"

#include "platform/net/Endpoints.h"
#include "platform/net/WebRequestDriver.h"
#include "services/RemoteConfigsService.h"

#include <atomic>
#include <mutex>

using korvane::tessel::zelotasks::IZeloTaskPtr;
using korvane::tessel::zelotasks::ZeloTaskStatus;

namespace {

// The configuration server: answers every configuration request with the status and body set.
class UpdateConfigsTest : public ServicesTest {
protected:
    // Driver is declared before _scopedDriver, so it is ready when it is installed here and is
    // still there when the installation ends.
    UpdateConfigsTest() : _scopedDriver(Driver) {
        auto answer = [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(_mutex);
                _targets.push_back(request.target);
            }
            // Waits without the mutex; otherwise Answer and Targets would block for as long as the
            // request is held.
            if (_hold) {
                Server.HoldUntilReleased();
            }
            // Status and body are read after the hold, so an answer set while the request waits
            // still counts.
            std::lock_guard lock(_mutex);
            response.status = _status;
            response.set_content(_body, "application/json");
        };
        Server.Server().Get("/getconfig", answer);
        Server.Server().Get("/prodconfig/download/", answer);
        Server.Start();
        // Asked for after Start, when the server has its port.
        const std::string origin = Server.Url("");
        UseSettings(R"({"config_server_dev":")" + origin + R"(","config_server_prod":")" + origin + R"("})");

        // The last good download, stored at an earlier start of this version.
        WriteBuiltInConfig(FullCollection(12));
        // Speeds tell the sources apart: 12 is built in, 20 is the stored copy, and downloads use
        // 31 or more. The version matches the running one, so the stored copy is not treated as
        // left over from another version.
        Store->SetString("lastBuildVersionKey", "1.0");
        Store->SetString(RemoteConfigsService::CONFIG_FROM_PREFS_KEY, StoredCopy);
        // Leaves nothing pending, so that HasPendingChanges later speaks of the service's own
        // writes.
        Store->Flush();
        // Comes last, as the service must find the settings and the stored copy in place.
        Service = std::make_unique<RemoteConfigsService>(std::make_shared<ApplicationUpdatedService>());
    }

    void Answer(int status, std::string body) {
        std::lock_guard lock(_mutex);
        _status = status;
        _body = std::move(body);
    }
    // The flag is atomic because the handler reads it without the mutex.
    void HoldAnswers() { _hold = true; }
    std::vector<std::string> Targets() {
        std::lock_guard lock(_mutex);
        return _targets;
    }

    // Polls the way the frame loop does until the task is complete.
    void Complete(const IZeloTaskPtr<>& task) {
        vanta::testing::PollLoop loop{Driver};
        // ASSERT_TRUE leaves just this helper, so after a timeout the calling test goes on and
        // must check the status itself.
        ASSERT_TRUE(loop.Until([&] { return task->Status() != ZeloTaskStatus::Pending; }));
    }
    static std::string ErrorMessage(const IZeloTaskPtr<>& task) {
        try {
            // Throws the error the task was rejected with, which gives access to its text.
            task->ThrowIfError();
        } catch (const std::exception& error) {
            return error.what();
        }
        return "(no error)";
    }
    void ExpectStoredCopyUnchanged() {
        EXPECT_EQ(Store->GetString(RemoteConfigsService::CONFIG_FROM_PREFS_KEY), StoredCopy);
        // Catches a write of the same text too, which the comparison above would not show.
        EXPECT_FALSE(Store->HasPendingChanges());
    }

private:
    // Declared before the server, whose handler threads use them until it stops.
    std::mutex _mutex;
    std::vector<std::string> _targets;
    int _status = 200;
    std::string _body;
    std::atomic<bool> _hold = false;

protected:
    const std::string StoredCopy = FullCollection(20);
    vanta::testing::LocalHttpServer Server;
    // Ends before the server, closing its kept-alive connections so the server stops at once.
    vanta::WebRequestDriver Driver;

private:
    vanta::ScopedWebRequestDriver _scopedDriver;

protected:
    // Declared last, so the service ends first, while the driver and server it downloads through
    // still exist.
    std::unique_ptr<RemoteConfigsService> Service;
};

TEST_F(UpdateConfigsTest, GoodDownloadIsAppliedStoredAndLoggedForEitherBuildKind) {
    struct Case {
        bool Development;
        std::string Target;
    };
    // The build kind selects the path and the names of the query parameters as well as the server
    // setting.
    const Case cases[] = {{true, "/getconfig?projectname=Carvella&configName=DevConfigs"},
                          {false, "/prodconfig/download/?projectIdent=Carvella"}};
    float speed = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Target);
        vanta::Application::OverrideDevelopmentBuild(c.Development);
        // The speed rises to 31 and then 32, so the second pass cannot succeed on values left by
        // the first.
        const std::string document = FullCollection(++speed);
        Answer(200, document);
        Logged.clear();

        auto task = Service->UpdateConfigs();
        // The request is under way but nothing has polled the driver yet, so the task cannot be
        // complete.
        EXPECT_EQ(task->Status(), ZeloTaskStatus::Pending);
        Complete(task);

        EXPECT_EQ(task->Status(), ZeloTaskStatus::Resolved) << ErrorMessage(task);
        EXPECT_EQ(Targets().back(), c.Target);
        EXPECT_EQ(Service->GameConfigs.PlayerSpeed, speed);
        EXPECT_EQ(Service->PeriodicGiftConfig.GiftBoxs.size(), 2u);
        // The document is kept as received, character for character, not written out again from
        // the parsed values.
        EXPECT_EQ(Store->GetString(RemoteConfigsService::CONFIG_FROM_PREFS_KEY), document);
        EXPECT_FALSE(Store->HasPendingChanges()) << "the stored copy must be flushed";
        EXPECT_EQ(Logged, std::vector<std::string>{"Log: Recieved configs:" + document});
    }
}

struct RefusedCase {
    const char* Name;
    std::string Document;
    // Applied from the download before the fault was met; the stored copy's speed otherwise.
    float SpeedAfterwards;
    // Part of the message that says what was wrong.
    const char* Reason;
};

// Each case gets a fixture of its own, so a partly applied download does not reach the next case.
class RefusedDownload : public UpdateConfigsTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDownload, IsRejectedLoggedAndNeverStored) {
    const auto& param = GetParam();
    Answer(200, param.Document);
    auto task = Service->UpdateConfigs();
    Complete(task);

    ASSERT_EQ(task->Status(), ZeloTaskStatus::Rejected);
    const std::string message = ErrorMessage(task);
    EXPECT_EQ(message.rfind("Config parcing from request failed error:", 0), 0u) << message;
    EXPECT_NE(message.find(param.Reason), std::string::npos) << message;
    // Exactly one error line is expected, with the same text the task carries.
    EXPECT_EQ(LoggedStartingWith("Error: "), std::vector<std::string>{"Error: " + message});
    // A bad record does not undo the ones before it: with Common at 40 followed by broken skins,
    // the speed stays 40.
    EXPECT_EQ(Service->GameConfigs.PlayerSpeed, param.SpeedAfterwards);
    // Records after the fault keep the stored copy's values.
    EXPECT_EQ(Service->SkinCollection.Skins.size(), 2u);
    ExpectStoredCopyUnchanged();
}

// The speeds show how far each document gets. Truncated and Empty are not valid JSON, so nothing
// is applied and 20 remains. In EntryDataIsAnObject the Common entry is good, yet 20 remains as
// well, because the outer document is read in full before a record is applied. Incomplete has two
// good records, applied before the missing ones are noticed, hence 40.
INSTANTIATE_TEST_SUITE_P(
    Documents, RefusedDownload,
    ::testing::Values(
        RefusedCase{"SecondRecordMalformed",
                    Collection({{"Common", CommonRecord(40)},
                                {"skins", R"({"Skins":[)"},
                                {"chests", ChestsRecord},
                                {"periodicGift", GiftRecord}}),
                    40, "SkinCollectionConfig: [json.exception.parse_error"},
        RefusedCase{
            "EntryDataIsAnObject",
            R"({"data":{"a":{"ident":"Common","data":"{\"PlayerSpeed\":40}"},"b":{"ident":"skins","data":{}}}})",
            20, "Path 'data.b.data'"},
        // Stored, it would be all the next start has, and that lacks two of the four records.
        RefusedCase{"Incomplete", Collection({{"Common", CommonRecord(40)}, {"skins", SkinsRecord}}), 40,
                    "lacks chests, periodicGift"},
        RefusedCase{"Truncated", FullCollection(40).substr(0, 120), 20, "parse error"},
        RefusedCase{"Empty", "", 20, "parse error"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(UpdateConfigsTest, FailedDownloadIsAWarningAndChangesNothing) {
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        const char* Reason;
        std::string ErrorText; // empty: any text, which must then contain ErrorPart
        std::string ErrorPart;
    };
    // The order matters: HttpError needs the server address set by the fixture, and the two cases
    // after it replace the settings. HttpError also sends a valid document, so it is the status
    // that must keep it from being applied.
    const Case cases[] = {
        {"HttpError", [&] { Answer(500, FullCollection(40)); }, "ProtocolError", "", "500"},
        {"Unset", [&] { UseSettings("{}"); }, "ConnectionError",
         vanta::Endpoints::NotConfiguredMessage("config_server_dev"), ""},
        {"Refused", [&] { UseSettings(R"({"config_server_dev":"http://127.0.0.1:1"})"); }, "ConnectionError",
         "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Arrange();
        // Done after Arrange, so the log holds just what the update writes.
        Logged.clear();
        auto task = Service->UpdateConfigs();
        Complete(task);

        ASSERT_EQ(task->Status(), ZeloTaskStatus::Rejected);
        const std::string error = ErrorMessage(task);
        EXPECT_FALSE(error.empty());
        if (!c.ErrorText.empty()) {
            EXPECT_EQ(error, c.ErrorText);
        }
        // An empty ErrorPart is found in any text, so this check has force for HttpError alone.
        EXPECT_NE(error.find(c.ErrorPart), std::string::npos) << error;
        // One warning and no error line: a failed request is reported less severely than a
        // document that cannot be used.
        EXPECT_EQ(Logged, std::vector<std::string>{std::string("Warning: Update configs failed reason:") +
                                                   c.Reason + " error:" + error});
        EXPECT_EQ(Service->GameConfigs.PlayerSpeed, 20);
        ExpectStoredCopyUnchanged();
    }
}

TEST_F(UpdateConfigsTest, ServiceEndedDuringADownloadFailsTheTaskAndIgnoresTheAnswer) {
    // Set before the request goes out, so the answer cannot arrive ahead of the service's end.
    HoldAnswers();
    Answer(200, FullCollection(40));
    auto task = Service->UpdateConfigs();
    vanta::testing::PollLoop loop{Driver};
    // Waits until the request has reached the server, so the service ends in the middle of a real
    // download.
    ASSERT_TRUE(loop.Until([&] { return Server.Held() == 1; }));

    // The task must be rejected by the time the service is gone, with no further polling.
    Service.reset();
    ASSERT_EQ(task->Status(), ZeloTaskStatus::Rejected);
    EXPECT_THROW(task->ThrowIfError(), vanta::ObjectDisposedError);

    Server.Release();
    // Gives the released answer twenty polls to come in; a callback still tied to the ended
    // service would show itself here.
    for (int i = 0; i < 20; ++i) {
        loop.Once();
    }
    ExpectStoredCopyUnchanged();
    // Ending the service is not a failed download, so not even a warning is expected.
    EXPECT_TRUE(Logged.empty());
}

} // namespace
